// Amounts shown whole: the size a text steps down to, and a box that follows its text, font and
// width.
#include "platform/ui/FitText.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>

namespace {

QFont Total() {
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(42);
    f.setBold(true);
    return f;
}

// What the box shows without scrolling, measured as the line edit measures it.
bool ShowsWhole(const QLineEdit& box) {
    const QFontMetrics fm(box.font());
    const int needs =
        fm.horizontalAdvance(box.text()) + 1 + qMax(0, -fm.minLeftBearing()) + qMax(0, -fm.minRightBearing());
    return needs <= FitText::Room(&box);
}

} // namespace

class TestFitText : public QObject {
    Q_OBJECT
private slots:
    void fitted_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        for (const char* text : {"0.00", "1,000,000.00", "1,000,024.99", "9,990,000.00", "99,999,999.99"})
            for (int width : {600, 386, 250, 120})
                QTest::addRow("%s in %d", text, width) << QString::fromLatin1(text) << width;
    }
    // The largest half-point size no larger than the font's own in which the text fits.
    void fitted() {
        QFETCH(QString, text);
        QFETCH(int, width);
        const QFont own = Total();
        const QFont f = FitText::Fitted(own, text, width);
        QVERIFY(f.pointSizeF() <= own.pointSizeF());
        QCOMPARE(f.family(), own.family());
        QCOMPARE(f.bold(), own.bold());
        QVERIFY2(FitText::Needed(f, text) <= width, qPrintable(QString::number(f.pointSizeF())));
        if (f.pointSizeF() < own.pointSizeF()) {
            QFont larger = f;
            larger.setPointSizeF(f.pointSizeF() + 0.5);
            QVERIFY(FitText::Needed(larger, text) > width);
        }
    }

    // The box steps down for a long amount and back up for a short one or a wider box; a font
    // the window sets later becomes the box's own.
    void boxFollowsTextFontAndWidth() {
        QLineEdit box;
        box.setFont(Total());
        box.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        box.resize(300, 78);
        FitText::Keep(&box);
        box.show();
        box.setText(QStringLiteral("9,990,000.00"));
        QVERIFY(box.font().pointSizeF() < 42);
        QVERIFY(ShowsWhole(box));
        const qreal narrow = box.font().pointSizeF();
        box.resize(250, 78);
        QVERIFY(box.font().pointSizeF() < narrow);
        QVERIFY(ShowsWhole(box));
        box.resize(1000, 78);
        QCOMPARE(box.font().pointSizeF(), 42.0);
        box.resize(300, 78);
        box.setText(QStringLiteral("0.00"));
        QCOMPARE(box.font().pointSizeF(), 42.0);
        QVERIFY(box.font().bold());

        QFont other = Total();
        other.setPointSizeF(24);
        box.setFont(other);
        box.setText(QStringLiteral("99,999,999.99"));
        QVERIFY(ShowsWhole(box));
        box.setText(QStringLiteral("1.00"));
        QCOMPARE(box.font().pointSizeF(), 24.0);
    }
};

QTEST_MAIN(TestFitText)
#include "tst_fit_text.moc"
