/*
 * Finds the row of a constant table whose first field equals the given text, comparing
 * case-sensitively, and returns a pointer into static storage that callers must not free.
 */
#include "customers/SelectDataModes.h"

namespace {

// Rows are initialised by position, so they must follow the field order of SelectDataMode.
constexpr SelectDataMode Modes[] = {
    {u"ProductGroupName", u"tbl_IC_ProductGroup", u"ProductGroupPK", u"ProductGroupName",
     u"ค้นหารายการกลุ่มสินค้า", u"กลุ่มสินค้า", u"กลุ่มสินค้า", u"เพิ่มรายการกลุ่มสินค้าใหม่"},
    {u"UnitName", u"tbl_IC_Unit", u"UnitPK", u"UnitName", u"ค้นหารายการหน่วยนับสินค้า", u"หน่วยนับสินค้า", u"ชื่อหน่วยนับ",
     u"เพิ่มรายการหน่วยนับใหม่"},
};

} // namespace

const SelectDataMode* FindSelectDataMode(const QString& pickMode) {
    for (const SelectDataMode& m : Modes)
        if (pickMode == QString::fromUtf16(m.pickMode))
            return &m;
    return nullptr;
}

QString UnknownSelectDataModeText() {
    return QStringLiteral("ขออภัย ... ไม่พบข้อมูลจากตาราง กรุณาแจ้งแก่ผู้พัฒนาโปรแกรมด้วย.");
}
