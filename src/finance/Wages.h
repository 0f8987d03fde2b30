#pragma once
// The wage register 员工工资: one record per wage payment (employee, date,
// handler, eight amounts, remark), kept on the record panel and record form.
// No net pay is computed: every amount is stored as entered.
#include "core/Records.h"

#include <functional>

namespace merxa::wages {

// The record kind of the wage list and form frmGongZi: code YGGZnnnn, the
// employee chosen from 业务员, 经手人 preset to the current user, money
// fields stored "0.00", the remark "无" when left empty.
RecordKind kind(std::function<QString()> currentUser);

// Column indexes of the wage list.
enum Column { ColCode = 0, ColName = 1, ColDate = 2, ColHandler = 3, ColBase = 4, ColDeduction = 11, ColRemark = 12 };

// The longest remark accepted: the one limit of every remark.
using merxa::kRemarkLength;

} // namespace merxa::wages
