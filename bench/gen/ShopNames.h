/*
 * Supplies the vocabulary from which made-up records can be put together, as fixed lists with no
 * code of their own. The lists are independent: nothing here ties a family name to a given name or
 * a street to a district, so any pairing is up to the caller. Being inline constants, they are one
 * shared set for the whole program, however many sources include the header. They are built during
 * static initialization, so another source's static initializer must not count on them being
 * filled yet.
 */
#pragma once

// Word lists for the made-up shop: Thai given names and family names for customers, account
// holders and addressees, streets, districts and bank branches, and the shop's other services.

#include <QStringList>

namespace ShopNames {

// Forty entries, which with the 28 family names give 40 x 28 = 1120 different full names. A larger
// set of people must therefore repeat some. Code that picks by position gets other names once an
// entry is inserted, removed or moved, even with the same random numbers.
inline const QStringList GivenNames = {
    QStringLiteral("สมชาย"),  QStringLiteral("สมศักดิ์"),   QStringLiteral("สมหญิง"),  QStringLiteral("สุดารัตน์"),
    QStringLiteral("วิชัย"),    QStringLiteral("ประเสริฐ"), QStringLiteral("กาญจนา"), QStringLiteral("อรุณี"),
    QStringLiteral("ธนพล"),   QStringLiteral("ณัฐวุฒิ"),    QStringLiteral("พิมพ์ชนก"), QStringLiteral("ศิริพร"),
    QStringLiteral("สุรชัย"),   QStringLiteral("อนุชา"),    QStringLiteral("วราภรณ์"), QStringLiteral("จันทร์เพ็ญ"),
    QStringLiteral("ชัยวัฒน์"),  QStringLiteral("เกศินี"),    QStringLiteral("ปิยะพงษ์"), QStringLiteral("นิตยา"),
    QStringLiteral("ธีรวัฒน์"),  QStringLiteral("รัตนา"),    QStringLiteral("บุญมี"),    QStringLiteral("สายสุนีย์"),
    QStringLiteral("ไพโรจน์"), QStringLiteral("อำไพ"),    QStringLiteral("กิตติศักดิ์"), QStringLiteral("มาลี"),
    QStringLiteral("ภานุวัฒน์"), QStringLiteral("ปราณี"),    QStringLiteral("เอกชัย"),  QStringLiteral("วันเพ็ญ"),
    QStringLiteral("ทองดี"),   QStringLiteral("สุนทร"),    QStringLiteral("พรทิพย์"),  QStringLiteral("จิราพร"),
    QStringLiteral("อดิศักดิ์"),  QStringLiteral("ลำดวน"),   QStringLiteral("ศุภชัย"),   QStringLiteral("ดวงใจ"),
};

// Entries hold the bare name without a leading space, so whoever joins one to a given name has to
// add the separator.
inline const QStringList FamilyNames = {
    QStringLiteral("ใจดี"),     QStringLiteral("รักไทย"),     QStringLiteral("ศรีสุข"),
    QStringLiteral("ทองคำ"),   QStringLiteral("แก้วมณี"),     QStringLiteral("บุญเรือง"),
    QStringLiteral("สุขสวัสดิ์"),  QStringLiteral("วงศ์ใหญ่"),    QStringLiteral("พงษ์พันธ์"),
    QStringLiteral("จันทร์หอม"), QStringLiteral("มีสุข"),       QStringLiteral("เจริญผล"),
    QStringLiteral("ศรีวิไล"),   QStringLiteral("ประเสริฐศรี"), QStringLiteral("นาคสวัสดิ์"),
    QStringLiteral("ชัยมงคล"),  QStringLiteral("สายทอง"),    QStringLiteral("อินทร์แก้ว"),
    QStringLiteral("พรหมมา"),  QStringLiteral("แสงอรุณ"),    QStringLiteral("ทรัพย์มาก"),
    QStringLiteral("เพชรรัตน์"), QStringLiteral("สมบูรณ์ดี"),    QStringLiteral("กล้าหาญ"),
    QStringLiteral("บัวทอง"),   QStringLiteral("คำแสง"),     QStringLiteral("ปัญญาดี"),
    QStringLiteral("สิงห์โต"),
};

// District names stand alone, with no province beside them and no word for district in front.
inline const QStringList Districts = {
    QStringLiteral("เมือง"),     QStringLiteral("บางพลี"),     QStringLiteral("บางกรวย"),
    QStringLiteral("ปากเกร็ด"),  QStringLiteral("ลาดหลุมแก้ว"), QStringLiteral("ธัญบุรี"),
    QStringLiteral("สามพราน"),  QStringLiteral("บางบัวทอง"),  QStringLiteral("บางใหญ่"),
    QStringLiteral("คลองหลวง"), QStringLiteral("พระประแดง"), QStringLiteral("หาดใหญ่"),
};

// The abbreviation for road or lane is already part of each entry, so a caller adds only what
// surrounds it, such as a house number.
inline const QStringList Streets = {
    QStringLiteral("ถ.สุขุมวิท"),     QStringLiteral("ถ.พหลโยธิน"), QStringLiteral("ถ.เพชรเกษม"),
    QStringLiteral("ถ.รัตนาธิเบศร์"), QStringLiteral("ถ.ติวานนท์"),  QStringLiteral("ถ.แจ้งวัฒนะ"),
    QStringLiteral("ซ.วัดใหม่"),     QStringLiteral("ซ.ร่วมใจ"),
};

// The word for branch is already part of the named entries; putting it in front again would double
// it.
inline const QStringList Branches = {
    QStringLiteral("สาขาสำนักงานใหญ่"), QStringLiteral("สาขาเซ็นทรัลรัตนาธิเบศร์"), QStringLiteral("สาขาปากเกร็ด"),
    QStringLiteral("สาขาบางใหญ่"),     QStringLiteral("สาขาถนนแจ้งวัฒนะ"),      QStringLiteral("สาขาหาดใหญ่"),
    QStringLiteral("สาขาเชียงใหม่"),    QStringLiteral("สาขาขอนแก่น"),          QStringLiteral(""),
};

// Other services the shop sells over the counter (service kind 11).
inline const QStringList OtherServices = {
    QStringLiteral("ค่าถ่ายเอกสาร"), QStringLiteral("ค่าพิมพ์เอกสาร"),  QStringLiteral("ค่าส่งแฟกซ์"),
    QStringLiteral("ค่าเคลือบบัตร"),  QStringLiteral("ค่าสแกนเอกสาร"),
};

} // namespace ShopNames
