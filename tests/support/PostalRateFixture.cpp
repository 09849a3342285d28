/*
 * Fills a RateFixture with a fixed set of groups, weight or amount bands and services through its
 * chained calls. Rows refer to each other by number, and each table has its own numbering: band 20
 * belongs to group 2, service 20 to group 4.
 */
#include "PostalRateFixture.h"

#include "RateFixtures.h"

void AddPostalRates(RateFixture& f) {
    f.Group(1, QStringLiteral("จดหมาย"))
        .Group(2, QStringLiteral("ซ่อน 2"))
        .Group(3, QStringLiteral("ซ่อน 3"))
        .Group(4, QStringLiteral("ธนาณัติ"))
        .Group(5, QStringLiteral("บริการเสริม"))
        .Group(6, QStringLiteral("ด่วนพิเศษ"))
        .Group(7, QStringLiteral("ซ่อน 7"))
        .Group(8, QStringLiteral("พัสดุด่วน"))
        .Group(9, QStringLiteral("ไม่มีบริการ"));
    // Band 40 passes false for weight, so its limit of 5000 is stored with CheckWeight 0.
    f.Band(10, 1, 20, 3, 2)
        .Band(11, 1, 100, 5, 2)
        .Band(12, 1, 250, 1250, 15)
        .Band(20, 2, 100, 1, 1)
        .Band(40, 4, 5000, 50, 10, false)
        .Band(60, 6, 1000, 40, 5)
        .Band(80, 8, 5000, 60, 5)
        .Band(90, 9, 100, 1, 1);
    // Fields left out keep SpecialRow's defaults. Service 2 names row 30, added further down;
    // service 4 names 99, which no row here has.
    f.Special({1, 1, QStringLiteral("จดหมายธรรมดา")})
        .Special({2, 1, QStringLiteral("จดหมายลงทะเบียน"), 0, 1, true, true, 30})
        .Special({3, 1, QStringLiteral("จดหมายด่วน"), 10, 1.5, true})
        .Special({4, 1, QStringLiteral("ลงทะเบียนไม่มีแถว"), 0, 0, true, true, 99})
        .Special({20, 4, QStringLiteral("ธนาณัติในประเทศ")})
        .Special({25, 6, QStringLiteral("ด่วนพร้อมจดหมาย"), 0, 0, true})
        .Special({26, 6, QStringLiteral("ด่วนพร้อมธนาณัติ")})
        .Special({27, 6, QStringLiteral("ด่วนเดี่ยว")})
        .Special({28, 8, QStringLiteral("พัสดุพร้อมจดหมาย")})
        .Special({30, 5, QStringLiteral("ค่าลงทะเบียน"), 18, 2})
        .Special({50, 2, QStringLiteral("ไม่แสดง 2")})
        .Special({51, 3, QStringLiteral("ไม่แสดง 3")})
        .Special({52, 7, QStringLiteral("ไม่แสดง 7")});
}
