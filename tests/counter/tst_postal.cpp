#include "KeyBurst.h"
#include "PostalRateFixture.h"
#include "RateFixtures.h"
#include "WindowTest.h"

#include "counter/RegisterCounterForms.h"
#include "counter/frmPaymentPost.h"
#include "platform/db/Connection.h"
#include "platform/grid/SGGrid.h"
#include "platform/ui/KeyFilters.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/SendKeys.h"
#include "shell/common/FormRegistry.h"
#include "shell/common/PostalRows.h"
#include "shell/common/modPublicVar.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kCaption = QStringLiteral("บริการงานไปรษณีย์");
const QString kCleared = QStringLiteral("บริการงานไปรษณ๊ย์");
const QString kNoCode = QStringLiteral("กรุณาป้อนรหัสการบริการไปรษณีย์ให้เรียบร้อยก่อนด้วย.");
const QString kNoService = QStringLiteral("กรุณาเลือกบริการไปรษณีย์ให้เรียบร้อยก่อนด้วย.");
const QString kNoWeight = QStringLiteral("กรุณาป้อนข้อมูลน้ำหนัก หรือ วงเงินให้เรียบร้อยก่อนด้วย.");
const QString kNoBand = QStringLiteral("คุณป้อนพิกัดน้ำหนัก หรือ จำนวนเงินมากกว่าระบบกำหนดเอาไว้.");
const QString kPlainLine = QStringLiteral("(ค่าลงทะเบียน : 0.00 บาท. ค่าบริการเพิ่ม : 0.00 บาท.)");
const QString kAuto = QStringLiteral("อัตโนมัติ");

// The counter's postal lines as a recording stand-in.
class StandInCounter : public QWidget, public PostalRows {
public:
    QList<QStringList> rows;
    int calFeeCalls = 0;
    int RowCount() const override { return int(rows.size()); }
    QStringList Row(int row) const override { return rows.value(row - 1); }
    void AppendRow(const QStringList& columns) override { rows.append(columns); }
    void RewriteRow(int row, const QStringList& columns) override { rows[row - 1] = columns; }
    void CalFee() override { ++calFeeCalls; }
};

// A double-click as the mouse makes it: a click, then the second press.
void DoubleClick(QWidget* w, QPoint at) {
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w, Qt::LeftButton, {}, at);
}

QStringList Row13(const QString& itemNo, int group, const QString& name, const QString& weight, int special,
                  int postPK, const QString& code, const QString& to = {}, const QString& from = {}) {
    return {itemNo,
            QString::number(group),
            name,
            weight,
            QStringLiteral("1.00"),
            QStringLiteral("1.00"),
            QStringLiteral("2.00"),
            to,
            from,
            QString::number(special),
            QString::number(postPK),
            code,
            QStringLiteral("true")};
}

} // namespace

class TestPostal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void listOffersGroupedPairs();
    void checkNull_data();
    void checkNull();
    void pricesAndCommits_data();
    void pricesAndCommits();
    void registrationNotCarriedOver();
    void refusalsInOrder_data();
    void refusalsInOrder();
    void afterNoBandNothingIsWritten();
    void itemNumbersAndUnsavedDuplicates();
    void automaticCode();
    void editMode_data();
    void editMode();
    void companionPresets_data();
    void companionPresets();
    void editedExpressItemPresetsCompanionInAddMode();
    void fieldKeys();
    void fieldChainsTypedAhead_data();
    void fieldChainsTypedAhead();
    void listChoiceByKeyAndMouse();
    void codeBoxTypesCodesUnderAnyLayout();
    void closesWithoutWriting_data();
    void closesWithoutWriting();
    void databaseFailuresWriteNothing();
    void pairRemovedBeforeChoiceChoosesNothing();

private:
    frmPaymentPost* Open();
    template <class T> T* Child(const char* name) { return m_dlg->findChild<T*>(QString::fromLatin1(name)); }
    QLineEdit* Box(const char* name) { return Child<QLineEdit>(name); }
    SGGrid* List() { return Child<SGGrid>("SGGridPost"); }
    int ListRow(int group, int special);
    void Choose(int group, int special);
    void TypeWeight(const QString& weight);
    void TypeCode(const QString& code);
    void Commit();
    QStringList Messages() const;
    void SavedLine(int postPK, int paymentPK, int itemNo, const QString& code);

    QTemporaryDir* m_dir = nullptr;
    QPointer<frmPaymentPost> m_dlg;
    StandInCounter* m_counter = nullptr;
};

void TestPostal::initTestCase() {
    RegisterCounterForms();
    FormRegistry::Register(QStringLiteral("frmPaymentMain"), [] { return new StandInCounter; });
}

void TestPostal::init() {
    ResetSeams();
    m_dir = new QTemporaryDir;
    RateFixture f(m_dir->path());
    AddPostalRates(f);
    MainConnection = f.Release();
    m_counter = static_cast<StandInCounter*>(FormRegistry::Instance(QStringLiteral("frmPaymentMain")));
    AddNewMode = true;
}

void TestPostal::cleanup() {
    delete m_dlg.data();
    ResetSeams();
    m_counter = nullptr;
    delete m_dir;
    m_dir = nullptr;
}

frmPaymentPost* TestPostal::Open() {
    m_dlg = qobject_cast<frmPaymentPost*>(FormRegistry::Instance(QStringLiteral("frmPaymentPost")));
    m_dlg->show();
    QApplication::setActiveWindow(m_dlg);
    if (!QTest::qWaitForWindowActive(m_dlg))
        qWarning("the postal item dialog did not become the active window");
    FlushSendKeys();
    return m_dlg;
}

int TestPostal::ListRow(int group, int special) {
    for (int r = 1; r <= List()->RowCount(); ++r)
        if (List()->CellText(1, r).toInt() == group && List()->CellText(2, r).toInt() == special)
            return r;
    return 0;
}

void TestPostal::Choose(int group, int special) {
    const int row = ListRow(group, special);
    QVERIFY2(row > 0, "service not listed");
    List()->SetCurrentCell(4, row);
    List()->setFocus();
    QTest::keyClick(List()->View(), Qt::Key_Return);
}

void TestPostal::TypeWeight(const QString& weight) {
    QLineEdit* box = Box("txtTotalCome");
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, weight);
    QTest::keyClick(box, Qt::Key_Return);
}

void TestPostal::TypeCode(const QString& code) {
    QLineEdit* box = Box("txtPostID");
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, code);
}

void TestPostal::Commit() {
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : m_dlg.data(), Qt::Key_F8);
    FlushSendKeys();
}

QStringList TestPostal::Messages() const {
    QStringList out;
    for (const MessageBox::Record& r : MessageBox::Records())
        out << r.text;
    return out;
}

void TestPostal::SavedLine(int postPK, int paymentPK, int itemNo, const QString& code) {
    MainConnection->Insert(QStringLiteral("tbl_SV_PaymentPost"), {{QStringLiteral("PostPK"), postPK},
                                                                  {QStringLiteral("PaymentPK"), paymentPK},
                                                                  {QStringLiteral("ItemNo"), itemNo},
                                                                  {QStringLiteral("PostID"), code}});
}

void TestPostal::listOffersGroupedPairs() {
    SavedLine(41, 1, 1, QStringLiteral("OLD1"));
    Open();
    QCOMPARE(m_dlg->windowTitle(), kCaption);
    QCOMPARE(List()->GroupHeadingTexts(),
             (QStringList{QStringLiteral("จดหมาย"), QStringLiteral("ธนาณัติ"), QStringLiteral("บริการเสริม"),
                          QStringLiteral("ด่วนพิเศษ"), QStringLiteral("พัสดุด่วน")}));
    QCOMPARE(List()->RowCount(), 10);
    // Collapsed: one heading line per group.
    QCOMPARE(List()->VisibleRowCount(), 5);
    QVERIFY(m_dlg->ItemAddNewMode());
    QCOMPARE(m_dlg->ItemPostPK(), 42);
    QCOMPARE(QApplication::focusWidget(), Box("txtPostID"));
    QCOMPARE(RequestedKeyboardLayout(), QStringLiteral("00000409"));
    QCOMPARE(Box("txtTotalCome")->text(), QStringLiteral("0"));
    QCOMPARE(Box("txtFeeRegisterCharge")->text(), QStringLiteral("0.00"));
    QVERIFY(Child<QCheckBox>("chkAutoCode")->isEnabled());
}

void TestPostal::checkNull_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blank") << "   " << 0.0;
    QTest::newRow("no number") << "abc" << 0.0;
    QTest::newRow("number") << "250" << 250.0;
    QTest::newRow("separators") << "1,250" << 1250.0;
}

void TestPostal::checkNull() {
    QFETCH(QString, text);
    QFETCH(double, value);
    QLineEdit box;
    box.setText(text);
    QCOMPARE(frmPaymentPost::CheckNull(&box), value);
}

void TestPostal::pricesAndCommits_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("special");
    QTest::addColumn<QString>("weight");
    // fee, charge, registration fee / add-on fee, add-on charge, registration charge
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("line");
    // columns 4 to 7 and 13 of the row written
    QTest::addColumn<QStringList>("row");
    const QString z = QStringLiteral("0.00");
    QTest::newRow("weight on a bound") << 1 << 1 << "20" << QStringList{"3.00", "2.00", z, z, z, z}
                                       << kPlainLine << QStringList{"20.00", "3.00", "2.00", "5.00", "true"};
    QTest::newRow("one above a bound") << 1 << 1 << "21" << QStringList{"5.00", "2.00", z, z, z, z}
                                       << kPlainLine << QStringList{"21.00", "5.00", "2.00", "7.00", "true"};
    QTest::newRow("last band, thousands")
        << 1 << 1 << "250" << QStringList{"1,250.00", "15.00", z, z, z, z} << kPlainLine
        << QStringList{"250.00", "1,250.00", "15.00", "1,265.00", "true"};
    QTest::newRow("add-on without registration")
        << 1 << 3 << "20" << QStringList{"3.00", "2.00", z, "10.00", "1.50", z} << QString()
        << QStringList{"20.00", "13.00", "3.50", "16.50", "true"};
    QTest::newRow("add-on with registration")
        << 1 << 2 << "100" << QStringList{"5.00", "2.00", "18.00", z, "1.00", "2.00"}
        << QStringLiteral("(ค่าลงทะเบียน :18.00 บาท. ค่าบริการเพิ่ม : 2.00 บาท.)")
        << QStringList{"100.00", "23.00", "5.00", "28.00", "true"};
    QTest::newRow("amount band adds the amount")
        << 4 << 20 << "5000" << QStringList{"50.00", "10.00", z, z, z, z} << kPlainLine
        << QStringList{"5,000.00", "50.00", "10.00", "5,060.00", "false"};
}

void TestPostal::pricesAndCommits() {
    QFETCH(int, group);
    QFETCH(int, special);
    QFETCH(QString, weight);
    QFETCH(QStringList, boxes);
    QFETCH(QString, line);
    QFETCH(QStringList, row);
    Open();
    TypeCode(QStringLiteral("ab-1"));
    Choose(group, special);
    QCOMPARE(QApplication::focusWidget(), Box("txtTotalCome"));
    QCOMPARE(Box("txtPostName")->text(), List()->CellText(4, ListRow(group, special)));
    QCOMPARE(m_dlg->windowTitle(), Box("txtPostName")->text());
    TypeWeight(weight);
    QVERIFY2(MessageBox::Records().isEmpty(), qPrintable(Messages().join(u'|')));
    const QStringList shown{Box("txtFee")->text(),          Box("txtFeeCharge")->text(),
                            Box("txtFeeRegister")->text(),  Box("txtFeeAdd")->text(),
                            Box("txtFeeAddCharge")->text(), Box("txtFeeRegisterCharge")->text()};
    QCOMPARE(shown, boxes);
    QCOMPARE(Child<QLabel>("lblRegister")->text(), line);

    Child<QTabWidget>("tabData")->setCurrentIndex(1);
    Child<QPlainTextEdit>("txtAddressTo")->setPlainText(QStringLiteral("นายรับ\nเชียงใหม่"));
    Child<QPlainTextEdit>("txtAddressFrom")->setPlainText(QStringLiteral("ร้านส่ง"));
    Commit();
    QCOMPARE(m_counter->rows.size(), 1);
    const QStringList written = m_counter->rows.first();
    QCOMPARE(written.size(), PostalRows::ColumnCount);
    QCOMPARE((QStringList{written[3], written[4], written[5], written[6], written[12]}), row);
    QCOMPARE(written[0], QStringLiteral("1"));
    QCOMPARE(written[1], QString::number(group));
    QCOMPARE(written[2], List()->CellText(4, ListRow(group, special)));
    QCOMPARE(written[7], QStringLiteral("นายรับ\nเชียงใหม่"));
    QCOMPARE(written[8], QStringLiteral("ร้านส่ง"));
    QCOMPARE(written[9], QString::number(special));
    QCOMPARE(written[10], QStringLiteral("1"));
    QCOMPARE(written[11], QStringLiteral("AB-1"));
    QCOMPARE(m_counter->calFeeCalls, 1);
    // Ready for the next item, still open, in add mode with the next PostPK.
    QVERIFY(m_dlg->isVisible());
    QVERIFY(m_dlg->ItemAddNewMode());
    QCOMPARE(m_dlg->ItemPostPK(), 2);
    QCOMPARE(m_dlg->windowTitle(), kCaption);
    for (const char* name : {"txtPostID", "txtPostName"})
        QCOMPARE(Box(name)->text(), QString());
    QCOMPARE(Box("txtTotalCome")->text(), QStringLiteral("0"));
    QCOMPARE(Box("txtFee")->text(), QStringLiteral("0.00"));
    QCOMPARE(Child<QPlainTextEdit>("txtAddressTo")->toPlainText(), QString());
    QCOMPARE(QApplication::focusWidget(), Box("txtPostID"));
}

void TestPostal::registrationNotCarriedOver() {
    Open();
    Choose(1, 2);
    TypeWeight(QStringLiteral("20"));
    QCOMPARE(Box("txtFeeRegister")->text(), QStringLiteral("18.00"));
    // A service whose registration row is missing prices no registration at all.
    Choose(1, 4);
    QCOMPARE(Box("txtFeeRegister")->text(), QStringLiteral("0.00"));
    QCOMPARE(Box("txtFeeRegisterCharge")->text(), QStringLiteral("0.00"));
    QCOMPARE(Child<QLabel>("lblRegister")->text(), QString());
    TypeCode(QStringLiteral("R1"));
    Commit();
    QCOMPARE(m_counter->rows.size(), 1);
    QCOMPARE(m_counter->rows.first()[4], QStringLiteral("3.00"));
    QCOMPARE(m_counter->rows.first()[5], QStringLiteral("2.00"));
}

void TestPostal::refusalsInOrder_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no code before anything") << "" << false << "0" << kNoCode << "txtPostID";
    QTest::newRow("no service before the weight") << "A1" << false << "0" << kNoService << "txtTotalCome";
    QTest::newRow("no weight") << "A1" << true << "0" << kNoWeight << "txtTotalCome";
    QTest::newRow("code of a saved item")
        << "DUP1" << true << "20" << QStringLiteral("มีรหัสบริการ: DUP1 เรียบร้อยแล้ว กรุณาแก้ไขใหม่ด้วย.")
        << "txtPostID";
    QTest::newRow("no band") << "A1" << true << "300" << kNoBand << "txtPostID";
}

void TestPostal::refusalsInOrder() {
    QFETCH(QString, code);
    QFETCH(bool, choose);
    QFETCH(QString, weight);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    SavedLine(1, 1, 1, QStringLiteral("dup1"));
    Open();
    if (choose)
        Choose(1, 1);
    Box("txtTotalCome")->setText(weight);
    TypeCode(code);
    MessageBox::ClearRecords();
    Commit();
    QCOMPARE(Messages(), QStringList{message});
    QCOMPARE(MessageBox::Records().first().title,
             message == kNoBand ? QStringLiteral("รายงานความผิดพลาด") : QStringLiteral("รายงานสถานะ"));
    QVERIFY(m_counter->rows.isEmpty());
    QCOMPARE(m_counter->calFeeCalls, 0);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(Box("txtPostID")->text(), code.toUpper());
}

void TestPostal::afterNoBandNothingIsWritten() {
    Open();
    TypeCode(QStringLiteral("A1"));
    Choose(1, 1);
    TypeWeight(QStringLiteral("251"));
    QCOMPARE(Messages(), QStringList{kNoBand});
    QCOMPARE(m_dlg->windowTitle(), kCleared);
    QCOMPARE(Box("txtPostName")->text(), QString());
    QCOMPARE(Box("txtTotalCome")->text(), QStringLiteral("0"));
    // A new weight without choosing the service again is still refused, silently.
    Box("txtTotalCome")->selectAll();
    QTest::keyClicks(Box("txtTotalCome"), QStringLiteral("20"));
    Commit();
    QVERIFY(m_counter->rows.isEmpty());
    QCOMPARE(Box("txtTotalCome")->text(), QStringLiteral("0"));
    QCOMPARE(QApplication::focusWidget(), Box("txtPostID"));
    // Choosing a group without bands is refused the same way.
    MessageBox::ClearRecords();
    Choose(5, 30);
    TypeWeight(QStringLiteral("1"));
    QCOMPARE(Messages(), QStringList{kNoBand});
}

void TestPostal::itemNumbersAndUnsavedDuplicates() {
    // Saved lines of the transaction come back out of number order: the next number follows the highest.
    CurrentPaymentPK = 7;
    SavedLine(1, 7, 3, QStringLiteral("S3"));
    SavedLine(2, 7, 1, QStringLiteral("S1"));
    SavedLine(3, 8, 9, QStringLiteral("S9"));
    Open();
    for (int i = 0; i < 2; ++i) {
        TypeCode(QStringLiteral("SAME"));
        Choose(1, 1);
        TypeWeight(QStringLiteral("20"));
        Commit();
    }
    // The same code twice among the counter's unsaved rows is accepted.
    QCOMPARE(m_counter->rows.size(), 2);
    QCOMPARE(m_counter->rows[0][0], QStringLiteral("4"));
    QCOMPARE(m_counter->rows[1][0], QStringLiteral("4"));
    QCOMPARE(m_counter->rows[0][10], QStringLiteral("4"));
    QCOMPARE(m_counter->rows[1][10], QStringLiteral("5"));
    QCOMPARE(m_counter->rows[1][11], QStringLiteral("SAME"));
}

void TestPostal::automaticCode() {
    SavedLine(1, 1, 1, kAuto);
    Open();
    auto* chk = Child<QCheckBox>("chkAutoCode");
    chk->setFocus();
    QTest::keyClick(chk, Qt::Key_Space);
    FlushSendKeys();
    FlushSendKeys();
    QCOMPARE(Box("txtPostID")->text(), kAuto);
    QVERIFY(Box("txtPostID")->isReadOnly());
    QCOMPARE(QApplication::focusWidget(), Box("txtTotalCome"));
    Choose(1, 1);
    TypeWeight(QStringLiteral("20"));
    Commit();
    QVERIFY2(MessageBox::Records().isEmpty(), qPrintable(Messages().join(u'|')));
    QCOMPARE(m_counter->rows.size(), 1);
    QCOMPARE(m_counter->rows.first()[11], kAuto);
    // The reset unticks the box: the code box is free and empty again, with the focus.
    QVERIFY(!chk->isChecked());
    QVERIFY(!Box("txtPostID")->isReadOnly());
    QCOMPARE(Box("txtPostID")->text(), QString());
    chk->setChecked(true);
    chk->setChecked(false);
    QCOMPARE(Box("txtPostID")->text(), QString());
    QCOMPARE(QApplication::focusWidget(), Box("txtPostID"));
}

void TestPostal::editMode_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("special");
    QTest::addColumn<bool>("chkEnabled");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("fee");
    QTest::newRow("typed code, priced afresh") << "ED1" << 1 << false << "จดหมายธรรมดา"
                                               << "100"
                                               << "5.00";
    QTest::newRow("automatic code") << kAuto << 1 << true << "จดหมายธรรมดา"
                                    << "100"
                                    << "5.00";
    QTest::newRow("service gone") << "ED1" << 77 << false << ""
                                  << "0"
                                  << "0.00";
}

void TestPostal::editMode() {
    QFETCH(QString, code);
    QFETCH(int, special);
    QFETCH(bool, chkEnabled);
    QFETCH(QString, name);
    QFETCH(QString, weight);
    QFETCH(QString, fee);
    // The row's own code is saved already: keeping it is no duplicate.
    SavedLine(5, 3, 2, code);
    m_counter->rows << Row13(QStringLiteral("1"), 1, QStringLiteral("x"), QStringLiteral("9.00"), 1, 4,
                             QStringLiteral("OTHER"))
                    << Row13(QStringLiteral("2"), 1, QStringLiteral("old name"), QStringLiteral("100.00"),
                             special, 5, code, QStringLiteral("ผู้รับ"), QStringLiteral("ผู้ส่ง"));
    AddNewMode = false;
    EditRowIndex = 2;
    PickedPK = 2;
    CurrentPaymentPK = 3;
    Open();
    QVERIFY(!m_dlg->ItemAddNewMode());
    QCOMPARE(Box("txtPostID")->text(), code);
    QCOMPARE(Box("txtPostID")->isReadOnly(), code == kAuto);
    QCOMPARE(Child<QCheckBox>("chkAutoCode")->isEnabled(), chkEnabled);
    QCOMPARE(Child<QCheckBox>("chkAutoCode")->isChecked(), code == kAuto);
    QCOMPARE(Box("txtPostName")->text(), name);
    QCOMPARE(m_dlg->windowTitle(), name.isEmpty() ? kCaption : name);
    QCOMPARE(Box("txtTotalCome")->text(), weight);
    QCOMPARE(Box("txtFee")->text(), fee);
    QCOMPARE(Child<QPlainTextEdit>("txtAddressTo")->toPlainText(), QStringLiteral("ผู้รับ"));
    if (name.isEmpty())
        return;
    Commit();
    QVERIFY2(MessageBox::Records().isEmpty(), qPrintable(Messages().join(u'|')));
    QCOMPARE(m_counter->rows.size(), 2);
    const QStringList row = m_counter->rows[1];
    QCOMPARE(row[0], QStringLiteral("2"));
    QCOMPARE(row[4], QStringLiteral("5.00"));
    QCOMPARE(row[6], QStringLiteral("7.00"));
    QCOMPARE(row[10], QStringLiteral("5"));
    QCOMPARE(row[11], code);
    QCOMPARE(row[7], QStringLiteral("ผู้รับ"));
    // Still correcting the same row.
    QVERIFY(!m_dlg->ItemAddNewMode());
    TypeCode(QStringLiteral("ED2"));
    Choose(1, 1);
    TypeWeight(QStringLiteral("20"));
    Commit();
    QCOMPARE(m_counter->rows.size(), 2);
    QCOMPARE(m_counter->rows[1][11], QStringLiteral("ED2"));
    QCOMPARE(m_counter->rows[0][11], QStringLiteral("OTHER"));
}

void TestPostal::companionPresets_data() {
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("special");
    QTest::addColumn<bool>("pairKept");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("fee");
    QTest::addColumn<bool>("addresses");
    QTest::newRow("parcel brings a letter") << 8 << 28 << true << "จดหมาย"
                                            << "20"
                                            << "3.00" << true;
    QTest::newRow("express brings a letter, no add-on") << 6 << 25 << true << "จดหมาย"
                                                        << "20"
                                                        << "3.00" << true;
    QTest::newRow("express brings a money order") << 6 << 26 << true << "ธนาณัติ"
                                                  << "20"
                                                  << "50.00" << true;
    QTest::newRow("express alone") << 6 << 27 << true << ""
                                   << "0"
                                   << "0.00" << false;
    QTest::newRow("companion pair missing") << 8 << 28 << false << ""
                                            << "0"
                                            << "0.00" << true;
}

void TestPostal::companionPresets() {
    QFETCH(int, group);
    QFETCH(int, special);
    QFETCH(bool, pairKept);
    QFETCH(QString, name);
    QFETCH(QString, weight);
    QFETCH(QString, fee);
    QFETCH(bool, addresses);
    SavedLine(9, 1, 1, QStringLiteral("S"));
    Open();
    if (!pairKept)
        MainConnection->Execute(QStringLiteral("DELETE FROM tbl_SV_PostSpecial WHERE PostSpecialPK = 1"));
    TypeCode(QStringLiteral("EX1"));
    Choose(group, special);
    TypeWeight(QStringLiteral("500"));
    Child<QPlainTextEdit>("txtAddressTo")->setPlainText(QStringLiteral("ผู้รับ"));
    Child<QPlainTextEdit>("txtAddressFrom")->setPlainText(QStringLiteral("ผู้ส่ง"));
    Commit();
    QCOMPARE(m_counter->rows.size(), 1);
    QVERIFY(m_dlg->ItemAddNewMode());
    QCOMPARE(m_dlg->ItemPostPK(), 10);
    QCOMPARE(Box("txtPostName")->text(), name);
    QCOMPARE(m_dlg->windowTitle(), name.isEmpty() ? kCaption : name);
    QCOMPARE(Box("txtTotalCome")->text(), weight);
    QCOMPARE(Box("txtFee")->text(), fee);
    QCOMPARE(Box("txtFeeAdd")->text(), QStringLiteral("0.00"));
    QCOMPARE(Box("txtPostID")->text(), QString());
    QCOMPARE(Child<QPlainTextEdit>("txtAddressTo")->toPlainText(),
             addresses ? QStringLiteral("ผู้รับ") : QString());
    QCOMPARE(Child<QPlainTextEdit>("txtAddressFrom")->toPlainText(),
             addresses ? QStringLiteral("ผู้ส่ง") : QString());
    QVERIFY(MessageBox::Records().isEmpty());
    if (name.isEmpty())
        return;
    // The companion is committed like any other item, and brings no further companion.
    TypeCode(QStringLiteral("EX2"));
    Commit();
    QCOMPARE(m_counter->rows.size(), 2);
    QCOMPARE(m_counter->rows[1][2], name);
    QCOMPARE(m_counter->rows[1][7], QStringLiteral("ผู้รับ"));
    QCOMPARE(Box("txtPostName")->text(), QString());
}

void TestPostal::editedExpressItemPresetsCompanionInAddMode() {
    m_counter->rows << Row13(QStringLiteral("1"), 6, QStringLiteral("ด่วนพร้อมธนาณัติ"), QStringLiteral("500.00"),
                             26, 3, QStringLiteral("EX9"));
    AddNewMode = false;
    EditRowIndex = 1;
    PickedPK = 1;
    Open();
    QCOMPARE(Box("txtFee")->text(), QStringLiteral("40.00"));
    Commit();
    QCOMPARE(m_counter->rows.size(), 1);
    QCOMPARE(m_counter->rows[0][4], QStringLiteral("40.00"));
    QVERIFY(m_dlg->ItemAddNewMode());
    QCOMPARE(m_dlg->ItemGroupFK(), 4);
    QCOMPARE(m_dlg->ItemSpecialFK(), 20);
    TypeCode(QStringLiteral("MO1"));
    Commit();
    QCOMPARE(m_counter->rows.size(), 2);
    QCOMPARE(m_counter->rows[1][6], QStringLiteral("80.00"));
}

void TestPostal::fieldKeys() {
    Open();
    QWidget* code = Box("txtPostID");
    QWidget* chk = Child<QCheckBox>("chkAutoCode");
    QWidget* weight = Box("txtTotalCome");
    auto after = [](QWidget* w, Qt::Key key) {
        w->setFocus();
        QTest::keyClick(w, key);
        FlushSendKeys();
        return QApplication::focusWidget();
    };
    QCOMPARE(after(code, Qt::Key_Down), chk);
    QCOMPARE(after(weight, Qt::Key_Up), chk);
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Return})
        QCOMPARE(after(chk, key), weight);
    QVERIFY(!Child<QCheckBox>("chkAutoCode")->isChecked());
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Up})
        QCOMPARE(after(chk, key), code);
    QCOMPARE(after(weight, Qt::Key_Down), List()->View());
    QCOMPARE(after(code, Qt::Key_Up), Child<QWidget>("cmdExit")); // round to the last field
    // The fee boxes take no typing and pass Enter on.
    QWidget* fee = Box("txtFee");
    QVERIFY(after(fee, Qt::Key_Return) != fee);
    // Enter in the code box goes to the list on the first page, whatever the code box holds.
    Child<QTabWidget>("tabData")->setCurrentIndex(1);
    QCOMPARE(after(code, Qt::Key_Return), List()->View());
    QCOMPARE(Child<QTabWidget>("tabData")->currentIndex(), 0);
    QCOMPARE(Box("txtPostID")->text(), QString());
    // The weight box takes seven digits and nothing else; left empty it shows 0.
    Box("txtTotalCome")->setFocus();
    Box("txtTotalCome")->selectAll();
    QTest::keyClicks(Box("txtTotalCome"), QStringLiteral("12a.3456789"));
    QCOMPARE(Box("txtTotalCome")->text(), QStringLiteral("1234567"));
    Box("txtTotalCome")->clear();
    code->setFocus();
    QCOMPARE(Box("txtTotalCome")->text(), QStringLiteral("0"));
    // Before any service is chosen Enter in the weight box only puts 0 back.
    TypeWeight(QStringLiteral("20"));
    QCOMPARE(Box("txtTotalCome")->text(), QStringLiteral("0"));
    QVERIFY(MessageBox::Records().isEmpty());
}

// The clerk types a chain of fields ahead of the dialog: each key lands in the field the keys
// before it moved to, and the item is priced by what was typed, run after run.
void TestPostal::fieldChainsTypedAhead_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QStringList>("fees"); // fee and charge shown; none: not priced
    QTest::newRow("code, Down, Enter, weight") << "txtPostID"
                                               << "ab1{DOWN}~250~"
                                               << "AB1"
                                               << "250" << QStringList{"1,250.00", "15.00"};
    QTest::newRow("Down, Down from the code") << "txtPostID"
                                              << "{DOWN}{DOWN}21~"
                                              << ""
                                              << "21" << QStringList{"5.00", "2.00"};
    QTest::newRow("Right from the check box") << "chkAutoCode"
                                              << "{RIGHT}20~"
                                              << ""
                                              << "20" << QStringList{"3.00", "2.00"};
    QTest::newRow("back up to the code") << "txtTotalCome"
                                         << "{UP}{UP}x9"
                                         << "X9"
                                         << "0" << QStringList{};
}

void TestPostal::fieldChainsTypedAhead() {
    QFETCH(QString, from);
    QFETCH(QString, keys);
    QFETCH(QString, code);
    QFETCH(QString, weight);
    QFETCH(QStringList, fees);
    Open();
    Choose(1, 1);
    for (int run = 0; run < kBurstRuns; ++run) {
        Box("txtPostID")->clear();
        Box("txtTotalCome")->setText(QStringLiteral("0"));
        Child<QWidget>(qPrintable(from))->setFocus();
        QVERIFY(TypeBurst(keys));
        QCOMPARE(Box("txtPostID")->text(), code);
        QCOMPARE(Box("txtTotalCome")->text(), weight);
        if (!fees.isEmpty())
            QCOMPARE((QStringList{Box("txtFee")->text(), Box("txtFeeCharge")->text()}), fees);
        QVERIFY2(MessageBox::Records().isEmpty(), qPrintable(Messages().join(u'|')));
    }
}

void TestPostal::listChoiceByKeyAndMouse() {
    Open();
    SGGrid* list = List();
    // Enter and a double-click on a group heading choose nothing.
    list->setFocus();
    QVERIFY(list->IsGroupRowCurrent() || list->CurrentRow() == 0);
    QTest::keyClick(list->View(), Qt::Key_Return);
    QCOMPARE(Box("txtPostName")->text(), QString());
    DoubleClick(list->Viewport(), QPoint(20, 5));
    QCOMPARE(Box("txtPostName")->text(), QString());
    QCOMPARE(m_dlg->ItemGroupFK(), 0);
    // Choosing while the weight box holds a number prices at once.
    Box("txtTotalCome")->setText(QStringLiteral("250"));
    const int row = ListRow(1, 3);
    list->SetCurrentCell(4, row);
    const QRect cell = list->CellRect(4, row);
    DoubleClick(list->Viewport(), cell.center());
    QCOMPARE(Box("txtPostName")->text(), QStringLiteral("จดหมายด่วน"));
    QCOMPARE(Box("txtFee")->text(), QStringLiteral("1,250.00"));
    QCOMPARE(Box("txtFeeAdd")->text(), QStringLiteral("10.00"));
    QCOMPARE(QApplication::focusWidget(), Box("txtTotalCome"));
}

void TestPostal::codeBoxTypesCodesUnderAnyLayout() {
    Open();
    QLineEdit* code = Box("txtPostID");
    QTest::keyClicks(code, QStringLiteral("ab-1. _z"));
    QCOMPARE(code->text(), QStringLiteral("AB-1_Z"));
    // Keys of a Thai layout: the key of "a" (native code 38) types ฟ, of "-" (20) with Shift ฅ... both
    // count as the US characters of their keys; a key of no US character is dropped.
    auto thaiKey = [code](const QString& text, quint32 scan, Qt::KeyboardModifiers mods = {}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, mods, scan, 0, 0, text);
        QApplication::sendEvent(code, &press);
    };
    code->clear();
    thaiKey(QStringLiteral("ฟ"), 38);
    thaiKey(QStringLiteral("ห"), 39);
    thaiKey(QStringLiteral("ๅ"), 10);
    thaiKey(QStringLiteral("ฃ"), 20, Qt::ShiftModifier);
    thaiKey(QStringLiteral("ฅ"), 0);
    thaiKey(QStringLiteral("ใ"), 60);
    QCOMPARE(code->text(), QStringLiteral("AS1_"));
    code->clear();
    QTest::keyClicks(code, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    QCOMPARE(code->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY"));
}

void TestPostal::closesWithoutWriting_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("Esc") << true;
    QTest::newRow("Enter on cmdExit") << false;
}

void TestPostal::closesWithoutWriting() {
    QFETCH(bool, escape);
    Open();
    TypeCode(QStringLiteral("E1"));
    Choose(1, 1);
    TypeWeight(QStringLiteral("20"));
    QSignalSpy finished(m_dlg.data(), &QDialog::finished);
    if (escape) {
        QTest::keyClick(Box("txtTotalCome"), Qt::Key_Escape);
    } else {
        auto* exit = Child<QWidget>("cmdExit");
        exit->setFocus();
        QTest::keyClick(exit, Qt::Key_Return);
    }
    QCOMPARE(finished.size(), 1);
    QVERIFY(m_counter->rows.isEmpty());
    QCOMPARE(m_counter->calFeeCalls, 0);
    QVERIFY(MessageBox::Records().isEmpty());
}

void TestPostal::databaseFailuresWriteNothing() {
    Open();
    TypeCode(QStringLiteral("F1"));
    Choose(1, 1);
    TypeWeight(QStringLiteral("20"));
    // The saved lines cannot be read: the duplicate test fails and the row is not written.
    MainConnection->Execute(QStringLiteral("ALTER TABLE tbl_SV_PaymentPost RENAME TO gone"));
    Commit();
    QCOMPARE(MessageBox::Records().size(), 1);
    QVERIFY(MessageBox::Records().first().text.startsWith(QStringLiteral("Error : ")));
    QCOMPARE(MessageBox::Records().first().title, QStringLiteral("รายงานความผิดพลาด"));
    QVERIFY(m_counter->rows.isEmpty());
    QCOMPARE(m_counter->calFeeCalls, 0);
    // The bands cannot be read: the item stays unpriced and nothing is written.
    MainConnection->Execute(QStringLiteral("ALTER TABLE gone RENAME TO tbl_SV_PaymentPost"));
    MainConnection->Execute(QStringLiteral("ALTER TABLE tbl_SV_PostFee RENAME TO gone"));
    MessageBox::ClearRecords();
    Commit();
    QVERIFY(!MessageBox::Records().isEmpty());
    QVERIFY(MessageBox::Records().first().text.startsWith(QStringLiteral("Error : ")));
    QVERIFY(m_counter->rows.isEmpty());
}

void TestPostal::pairRemovedBeforeChoiceChoosesNothing() {
    Open();
    Choose(1, 2);
    TypeWeight(QStringLiteral("20"));
    MainConnection->Execute(QStringLiteral("DELETE FROM tbl_SV_PostSpecial WHERE PostSpecialPK = 3"));
    MessageBox::ClearRecords();
    Choose(1, 3);
    QVERIFY(MessageBox::Records().isEmpty());
    QCOMPARE(Box("txtPostName")->text(), QStringLiteral("จดหมายลงทะเบียน"));
    QCOMPARE(m_dlg->ItemSpecialFK(), 2);
    QCOMPARE(Box("txtFeeRegister")->text(), QStringLiteral("18.00"));
}

QTEST_MAIN(TestPostal)
#include "tst_postal.moc"
