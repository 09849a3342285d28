// How the report engine lays a barcode out in its box, whatever the layout: the room its ink may
// take among the section's other boxes, the quiet zones, the finest module a printer can print,
// the caption in the control's font, and the value that prints as text instead.

#include "platform/report/ReportBarcode.h"
#include "platform/report/ReportControl.h"
#include "platform/report/ReportFonts.h"

#include <QFontMetricsF>
#include <QTest>

#include <deque>

namespace {

constexpr double kEps = 1e-6;

bool Within(const QRectF& inner, const QRectF& outer) {
    return inner.left() >= outer.left() - kEps && inner.right() <= outer.right() + kEps &&
           inner.top() >= outer.top() - kEps && inner.bottom() <= outer.bottom() + kEps;
}

} // namespace

class TestReportBarcode : public QObject {
    Q_OBJECT

private slots:
    void staysInItsRoomWithQuietZones_data() {
        QTest::addColumn<int>("width");   // the barcode's box: 135, 45, width x 780
        QTest::addColumn<QRect>("other"); // another text box of the section (empty: none)
        QTest::addColumn<bool>("otherVisible");
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("captionSize");
        QTest::addColumn<int>("roomLeft"); // the room the engine must give the ink
        QTest::addColumn<int>("roomRight");
        QTest::addColumn<bool>("encoded");
        const QString twenty = QStringLiteral("RB1234567890123456TH");
        const QRect nextColumn(2835, 20, 5460, 285);
        // 20 characters of Code 128 B are 255 modules; with both quiet zones 275.
        const int tightest = int(std::ceil(275 * ReportBarcode::MinModuleTwips));
        QTest::newRow("next column starts inside the box")
            << 2730 << nextColumn << true << twenty << 8.0 << 135 << 2835 << true;
        QTest::newRow("column before ends inside the box")
            << 2730 << QRect(0, 100, 500, 285) << true << twenty << 8.0 << 500 << 2865 << true;
        QTest::newRow("a box of another band")
            << 2730 << QRect(2835, 900, 5460, 285) << true << twenty << 8.0 << 135 << 2865 << true;
        QTest::newRow("a hidden box") << 2730 << nextColumn << false << twenty << 8.0 << 135 << 2865 << true;
        QTest::newRow("a box holding the whole barcode")
            << 2730 << QRect(0, 0, 11000, 900) << true << twenty << 8.0 << 135 << 2865 << true;
        QTest::newRow("the finest module a printer prints")
            << tightest << QRect() << true << twenty << 8.0 << 135 << 135 + tightest << true;
        QTest::newRow("finer than a printer prints: text")
            << tightest - 10 << QRect() << true << twenty << 8.0 << 135 << 135 + tightest - 10 << false;
        QTest::newRow("a caption wider than the room condenses")
            << tightest << QRect() << true << twenty << 11.0 << 135 << 135 + tightest << true;
        QTest::newRow("Thai letters: text")
            << 2730 << nextColumn << true << QStringLiteral("รหัสไปรษณีย์ไทย") << 8.0 << 135 << 2835 << false;
        QTest::newRow("a space and lower case")
            << 2730 << nextColumn << true << QStringLiteral("ab cd-9") << 8.0 << 135 << 2835 << true;
    }
    void staysInItsRoomWithQuietZones() {
        QFETCH(int, width);
        QFETCH(QRect, other);
        QFETCH(bool, otherVisible);
        QFETCH(QString, value);
        QFETCH(double, captionSize);
        QFETCH(int, roomLeft);
        QFETCH(int, roomRight);
        QFETCH(bool, encoded);

        std::deque<ReportControl> section(1);
        ReportControl& bar = section.front();
        bar.kind = ControlKind::Barcode;
        bar.Move(135, 45);
        bar.width = width;
        bar.height = 780;
        bar.text = value;
        bar.showCaption = true;
        bar.font = {QStringLiteral("Arial"), captionSize};
        if (!other.isEmpty()) {
            ReportControl& o = section.emplace_back();
            o.kind = ControlKind::TextBox;
            o.Move(other.left(), other.top());
            o.width = other.width();
            o.height = other.height();
            o.visible = otherVisible;
        }
        const ReportControl& placed = section.front();
        const auto b = ReportBarcode::Place(placed, section);
        QVERIFY(b);

        // In the box's own coordinates from here.
        const QRectF box(0, 0, width, 780);
        const QRectF room = b->RoomBox();
        QCOMPARE(qRound(room.left() + 135), roomLeft);
        QCOMPARE(qRound(room.right() + 135), roomRight);
        QVERIFY(Within(room, box));
        QCOMPARE(b->Encoded(), encoded);
        QCOMPARE(b->Text(), value); // the caption, or the text in the bars' place
        QVERIFY(!b->TextBox().isEmpty());
        QVERIFY(Within(b->TextBox(), room));
        if (!encoded) {
            QVERIFY(!b->Error().isEmpty());
            QCOMPARE(b->ModuleTwips(), 0.0);
            return;
        }
        const double module = b->ModuleTwips();
        QVERIFY2(module >= ReportBarcode::MinModuleTwips, qPrintable(QString::number(module)));
        QRectF ink;
        for (const QRectF& r : b->Bars()) {
            QVERIFY(Within(r, room));
            ink = ink.united(r);
        }
        QVERIFY(ink.left() - room.left() >= ReportBarcode::QuietModules * module - kEps);
        QVERIFY(room.right() - ink.right() >= ReportBarcode::QuietModules * module - kEps);
        // The bars leave the caption its line of the control's font, below them.
        const QFontMetricsF fm(ReportFonts::Resolve(placed.font));
        QVERIFY(b->TextBox().top() >= ink.bottom() - kEps);
        QVERIFY(qAbs(b->TextBox().height() - fm.height()) < 1);
        const double natural = fm.horizontalAdvance(value);
        const int stretch = b->TextStretch();
        if (natural <= room.width())
            QCOMPARE(stretch, 100);
        else
            // Down to 70 % of its width; clipped at the room beyond that.
            QVERIFY2(stretch < 100 && stretch >= 70 &&
                         (natural * stretch / 100 <= room.width() + 1 || stretch == 70),
                     qPrintable(QString::number(stretch)));
    }

    void emptyValuePrintsNothing() {
        std::deque<ReportControl> section(1);
        section.front().kind = ControlKind::Barcode;
        section.front().width = 2730;
        section.front().height = 780;
        QVERIFY(!ReportBarcode::Place(section.front(), section));
    }
};

QTEST_MAIN(TestReportBarcode)
#include "tst_report_barcode.moc"
