/*
 * Describes the 员工工资 record kind: its fields in list order, one list column per field, and the
 * three fields the query searches. The fields run code, employee name, date, handler, base pay,
 * seven more money fields, then remark. The name's choices are read from the employee master list
 * whenever they are asked for. The handler's preset is the callback passed in.
 */
#include "finance/Wages.h"

#include "masterdata/MasterLists.h"
#include "store/Utf8.h"

namespace merxa::wages {

RecordKind kind(std::function<QString()> currentUser)
{
    RecordKind k;
    k.table = s("员工工资");
    k.title = s("员工工资信息");
    RecordField code = requiredField(s("编号"), s("编号"));
    code.maxLength = 50;
    RecordField name = requiredField(s("名称"), s("员工名称"));
    name.missing = s("请输入姓名。");
    name.maxLength = 50;
    name.choicesFrom = [](const Database& db) {
        return records::values(db, masterList(MasterList::Employees), QStringLiteral("名称"));
    };
    RecordField handler = requiredField(s("经手人"), s("经手人"));
    handler.maxLength = 50;
    handler.preset = std::move(currentUser);
    RecordField remark = optionalField(s("备注"), s("备注"));
    // This order fixes the column indexes: code 0, name 1, date 2, handler 3, base 4, the seven
    // loop amounts 5 to 11 with 扣款 at 11, and remark 12. These match the Column enum in the
    // header.
    k.fields = {code, name, dateField(s("日期"), s("日期")), handler, moneyField(s("基本工资"), s("基本工资"), true)};
    for (const char* m : {"补贴", "奖金", "提成", "差旅费", "通讯费", "其他进款", "扣款"})
        k.fields << moneyField(s(m), s(m));
    k.fields << remark;

    const QString text = s("text"), money = s("money");
    for (const RecordField& f : k.fields) {
        const bool isMoney = f.input == money;
        // Money columns are 70 wide and right-aligned, the remark 140, every other column 90 and
        // left-aligned. The column type is date or money as the field's input says, else text.
        k.columns << ListColumn{f.column, isMoney ? 70 : (f.column == s("备注") ? 140 : 90),
                                isMoney ? Qt::AlignRight : Qt::AlignLeft,
                                f.input == s("date") ? s("date") : (isMoney ? money : text), f.column};
    }
    k.queryFields = {s("编号"), s("名称"), s("经手人")};
    return k;
}

} // namespace merxa::wages
