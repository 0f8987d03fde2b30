#pragma once
// The record lists of master data: suppliers (供应商), customers (客户),
// employees (业务员), goods brands (商品品牌) and units (基本计量单位). Each is
// a RecordKind served by the one record logic of core/Records.h.
#include "core/Records.h"

namespace merxa {

enum class MasterList { Suppliers, Customers, Employees, Brands, Units };

const RecordKind& masterList(MasterList list);

} // namespace merxa
