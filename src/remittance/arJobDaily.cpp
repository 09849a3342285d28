/*
 * Lays out and fills the slips: a shared frame, and three layouts that add their own group heading
 * and detail line. Constructors place the controls; while the report runs, FetchData names the
 * group, DetailFormat fills the row's controls and adds to a running count and sum, and
 * GroupFooterFormat prints both and sets them back to zero. A run without rows stays unbound and
 * goes through one blank row, which each DetailFormat has to turn away before it reads a field.
 * Controls are found by name, so a name in a table and its uses must stay alike.
 */
#include "remittance/arJobDaily.h"

#include "platform/system/Clock.h"
#include "platform/ui/ThaiDate.h"
#include "shell/common/modPublicVar.h"

namespace {

// One control of a section, as the layouts are drawn: labels and text boxes by their box, lines
// by their two end points.
struct Place {
    const char* name;
    ControlKind kind;
    int a, b, c, d; // left, top, width, height; a line: x1, y1, x2, y2
    const char* text = "";
    double size = 9;
    bool bold = false;
    Qt::Alignment align = Qt::AlignLeft;
    LineStyle style = LineStyle::Solid;
    LineWeight weight = LineWeight::Thin;
    const char* family = "Tahoma";
};

constexpr ControlKind L = ControlKind::Label;
constexpr ControlKind T = ControlKind::TextBox;
constexpr ControlKind Ln = ControlKind::Line;
constexpr Qt::Alignment Right = Qt::AlignRight;
constexpr Qt::Alignment Centre = Qt::AlignHCenter;

// A line takes its four numbers as end points and uses style and weight; labels and text boxes use
// font and alignment instead. Only labels take the table's text: a text box starts empty and is
// filled while the report runs. Texts are decoded as UTF-8 because they are Thai.
void AddAll(ReportSection& s, std::initializer_list<Place> places) {
    for (const Place& p : places) {
        const QString name = QString::fromLatin1(p.name);
        const ReportFont font{QString::fromLatin1(p.family), p.size, p.bold};
        if (p.kind == Ln)
            s.AddLine(name, p.a, p.b, p.c, p.d, p.style, p.weight);
        else if (p.kind == L)
            s.AddLabel(name, p.a, p.b, p.c, p.d, font, p.align, QString::fromUtf8(p.text));
        else
            s.AddTextBox(name, p.a, p.b, p.c, p.d, font, p.align);
    }
}

constexpr int kPrintWidth = 11190;

struct Title {
    int code;
    const char* title;
    const char* heading;
};
// The first number is the service code, not the kind: telephone is kind 4 but stands here under 5.
// A code without an entry, such as 4, leaves the caller's own title and heading in use.
constexpr Title kTitles[] = {
    {2, "ใบนำส่งงานชำระค่าน้ำ", "หมายเลขผู้ใช้"},
    {3, "ใบนำส่งงานชำระค่าไฟฟ้า", "หมายเลขผู้ใช้"},
    {5, "ใบนำส่งงานชำระค่าโทรศัพท์", "หมายเลขผู้ใช้"},
    {6, "ใบนำส่งงานชำระค่าอินเทอร์เน็ต", "เลขที่สัญญา"},
    {7, "ใบนำส่งงานโอนเงินธนาคาร", "เลขที่บัญชี"},
    {8, "ใบนำส่งงานชำระค่าชำระบัตรเครดิต", "หมายเลขบัตรเครดิต"},
    {9, "ใบนำส่งงานชำระค่าเช่าซื้อ/ลิสซิ่ง/สินเชื่อ", "เลขที่สัญญา"},
    {10, "ใบนำส่งงานชำระค่าประกันชีวิต/ประกันภัย", "หมายเลขอ้างอิง"},
    {11, "ใบนำส่งงานชำระค่าสินค้า/บริการอื่นๆ", "หมายเลขอ้างอิง"},
};

QString DayPiece(const QDate& d) {
    // The year is shifted by the era offset because the text names the Buddhist era. The date has
    // to be valid, as an invalid QDate reports its day as 0.
    return QString::number(d.day()) + QLatin1Char(' ') + ThaiDate::MonthName(d.month()) + QStringLiteral(" พ.ศ.") +
           QString::number(d.year() + ThaiDate::EraOffset);
}

} // namespace

QString SlipDateSentence(const QDate& a, const QDate& b) {
    // Swaps the two days just as the query does, so the sentence and the listed lines agree: a
    // begin on the 10th and an end on the 3rd read as the 3rd to the 10th. A single day is named
    // twice.
    const QDate first = a <= b ? a : b;
    const QDate second = a <= b ? b : a;
    return QStringLiteral("ระหว่างวันที่ ") + DayPiece(first) + QStringLiteral(" ถึงวันที่ ") + DayPiece(second);
}

// Writes to the two strings only on a match, so a caller can put fallbacks in them first. Both
// pointers must be non-null.
bool SlipTitleForCode(int serviceCode, QString* title, QString* identifierHeading) {
    for (const Title& t : kTitles) {
        if (t.code == serviceCode) {
            *title = QString::fromUtf8(t.title);
            *identifierHeading = QString::fromUtf8(t.heading);
            return true;
        }
    }
    return false;
}

// ---- the frame ----

arJobDaily::arJobDaily(const SlipRequest& request) : m_request(request), m_pdfTarget(request.pdfTarget) {
    PageSetup().paper = QPageSize(QPageSize::A4);
    PageSetup().orientation = QPageLayout::Portrait;
    PageSetup().leftMargin = 300;
    PageSetup().rightMargin = 300;
    PageSetup().topMargin = 100;
    PageSetup().bottomMargin = 100;
    PageSetup().bodyWidth = kPrintWidth;
}

// Each layout calls this once from its constructor. The lblUpdate label is left without text here
// and gets the date sentence in GroupHeaderFormat; the group heading and the detail line are left
// to the layout.
void arJobDaily::BuildFrame(int headerLeft, const QString& title) {
    PageHeader().height = 840;
    PageHeader().AddLabel(QStringLiteral("lblHeader"), headerLeft, 270, 10935, 300, {QStringLiteral("Tahoma"), 11.5, true},
                          Centre, title);
    PageHeader().AddLabel(QStringLiteral("lblUpdate"), headerLeft, 585, 10935, 270, {QStringLiteral("Tahoma"), 10, true},
                          Centre);
    // Every page of a group starts under its headings again.
    GroupHeader().repeatOnEachPage = true;

    GroupFooter().height = 600;
    // The end of a group never starts a page.
    GroupFooter().AddPageBreak(QStringLiteral("PageBreak1"), 0).enabled = false;
    AddAll(GroupFooter(), {
                              {"LineFooter1", Ln, 135, 15, 11070, 15, "", 9, false, {}, LineStyle::Solid, LineWeight::Thick},
                              {"LineFooter2", Ln, 135, 45, 11070, 45},
                              {"txtSum", T, 135, 45, 2640, 345, "", 9, true},
                              {"txtGrandTotal", T, 7350, 45, 3735, 345, "", 9, true, Right},
                          });

    PageFooter().height = 855;
    // The gaps between the labels take the page number and count: the number's box from 720 to
    // 1545 lies over the dotted line from 600 to 1680, the count's from 2670 to 3615 over the one
    // from 2565 to 3645. Move a box and its line together.
    AddAll(PageFooter(), {
                             {"lblPage", L, 120, 195, 495, 285, "หน้าที่: "},
                             {"Line64", Ln, 600, 415, 1680, 415, "", 9, false, {}, LineStyle::Dot},
                             {"Label2", L, 1605, 195, 1020, 285, "ของจำนวน", 9, false, Centre},
                             {"Line65", Ln, 2565, 415, 3645, 415, "", 9, false, {}, LineStyle::Dot},
                             {"Label55", L, 3705, 195, 405, 285, "หน้า"},
                             {"lblPrintDate", L, 7020, 195, 4035, 285, "", 9, false, Right},
                         });
    const ReportFont body{QStringLiteral("Tahoma"), 9, false};
    PageFooter().AddPageNumber(QStringLiteral("txtPageNo"), 720, 195, 825, 285, body, Centre).format =
        QStringLiteral(" %1");
    PageFooter().AddPageCount(QStringLiteral("txtPageCount"), 2670, 195, 945, 285, body, Centre);
}

void arJobDaily::SetText(const QString& control, const QString& field, bool trim) {
    const QVariant v = IsBound() ? Field(field) : QVariant();
    QString text = v.isNull() ? QString() : v.toString();
    Ctl(control).text = trim ? text.trimmed() : text;
}

// Tells a missing amount from a zero one: null, or text that is not a number, gives no value and
// prints blank, while 0 gives an amount of 0.
std::optional<Currency> arJobDaily::Amount(const QString& field) const {
    const QVariant v = IsBound() ? Field(field) : QVariant();
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return Currency::FromDouble(d);
}

QString arJobDaily::DayText(const QString& field) const {
    const QVariant v = IsBound() ? Field(field) : QVariant();
    if (v.isNull())
        return {};
    // Ten characters hold an ISO day (yyyy-mm-dd), so a time of day behind it is cut off. A value
    // that does not start with such a day prints as stored.
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? ThaiDate::ShortDate(d) : v.toString();
}

void arJobDaily::CountLine(const std::optional<Currency>& amount) {
    // Call this once for each printed row, since both totals run on until the group footer. A row
    // without an amount still counts as a line: 100, none and 50 make 3 lines and 150.
    ++m_lines;
    if (amount)
        m_sum = m_sum + *amount;
}

QString arJobDaily::WithTelephone(const QString& nameField) const {
    // Reads the fields without asking whether a row is bound, so callers must have turned the
    // empty run away first.
    const QVariant name = Field(nameField);
    const QVariant phone = Field(QStringLiteral("Telephone"));
    const QString n = name.isNull() ? QString() : name.toString();
    const QString p = phone.isNull() ? QString() : phone.toString();
    // A telephone of blanks only counts as none, so no empty brackets print.
    if (p.trimmed().isEmpty())
        return n;
    return n + QStringLiteral(" (") + p + QLatin1Char(')');
}

void arJobDaily::GroupHeaderFormat() {
    // A run without rows leaves the date sentence and the group's name blank.
    const bool rows = IsBound();
    Ctl(QStringLiteral("lblUpdate")).text = rows ? SlipDateSentence(m_request.begin, m_request.end) : QString();
    // The postal slip has no such label and its query no ServiceDetailName, so the field is read
    // only when the label exists.
    if (HasControl(QStringLiteral("lblGroupData"))) {
        const QVariant name = rows ? Field(QStringLiteral("ServiceDetailName")) : QVariant();
        Ctl(QStringLiteral("lblGroupData")).text = name.isNull() ? QString() : name.toString();
    }
}

void arJobDaily::GroupFooterFormat() {
    GroupFooter().height = 600;
    // The totals go into the texts before the lines below reset them; without the reset the next
    // group's footer would include this group. An empty run never counts a line, so it shows 0
    // here.
    Ctl(QStringLiteral("txtSum")).text =
        QStringLiteral("รวมจำนวน: ") + QString::number(m_lines) + QStringLiteral(" รายการ.");
    Ctl(QStringLiteral("txtGrandTotal")).text = QStringLiteral("รวมจำนวนเงิน: ") + m_sum.Format();
    m_lines = 0;
    m_sum = Currency();
}

void arJobDaily::PageFooterFormat() {
    Ctl(QStringLiteral("lblPrintDate")).text = QStringLiteral("วันที่พิมพ์: ") + ThaiDate::FullShortDate(Clock::Today());
}

// Exports to the target copied from the request at construction, so a change to the shared
// PdfExportFileName during the run does not alter which target is passed on.
void arJobDaily::ReportEnd() {
    // The file of this run only; a failure is reported and the slip stays in the viewer.
    ExportPdfAtEnd(m_pdfTarget);
    PdfExportFileName.clear();
}

// ---- the public slip ----

arJobDailyPublic::arJobDailyPublic(const SlipRequest& request, int serviceCode) : arJobDaily(request) {
    // These fallbacks stay when the code has no entry in kTitles; for code 2 both are replaced by
    // the water title and its heading.
    QString title = QStringLiteral("ใบนำส่งงานชำระค่าโทรศัพท์");
    QString heading = QStringLiteral("ใบแจ้งหนี้/หมายเลขผู้ใช้");
    SlipTitleForCode(serviceCode, &title, &heading);
    BuildFrame(135, title);

    GroupHeader().height = 795;
    // The headings stand over the detail columns below: the day's label ends at 8325 + 1335 = 9660
    // and its value at 8310 + 1320 = 9630. Shift both when a column moves.
    AddAll(GroupHeader(), {
                              {"lblGroupData", L, 135, 30, 8925, 345, "", 10, true},
                              {"LineTop", Ln, 135, 405, 11070, 405},
                              {"lblMeter", L, 135, 435, 2700, 315, "", 10, true},
                              {"lblCustomerName", L, 2850, 435, 5475, 315, "ชื่อลูกค้า/สมาชิก", 10, true},
                              {"lblDateReceived", L, 8325, 435, 1335, 315, "วันที่รับชำระ", 10, true, Right},
                              {"lblTotalAmount", L, 9645, 435, 1410, 315, "จำนวนเงิน", 10, true, Right},
                              {"LineHeader1", Ln, 135, 750, 11070, 750, "", 9, false, {}, LineStyle::Solid, LineWeight::Thick},
                              {"LineHeader2", Ln, 135, 780, 11070, 780},
                          });
    Ctl(QStringLiteral("lblMeter")).text = heading;

    auto& bars = Detail().AddBarcode(QStringLiteral("Barcode1"), 135, 45, 2730, 780, BarcodeCode128B);
    bars.font = {QStringLiteral("Arial"), 8, false};
    // With barcodes the identifier prints only under the bars.
    bars.showCaption = true;
    AddAll(Detail(), {
                         {"txtMeter", T, 3030, 435, 2655, 285, "", 8.5, false, {}, {}, {}, "Arial"},
                         {"txtCustomerName", T, 2835, 20, 5460, 285},
                         {"txtDatePayment", T, 8310, 20, 1320, 285, "", 9, false, Right},
                         {"txtTotalAmount", T, 9630, 20, 1410, 285, "", 9, false, Right},
                     });
    Ctl(QStringLiteral("txtCustomerName")).canGrow = true; // the name and telephone print whole
    // The two forms need different heights: the bars end at 45 + 780 = 825 inside 840, while the
    // plain identifier, moved to the left edge under its heading, ends at 45 + 285 = 330 inside
    // 345.
    if (request.barcode) {
        Detail().height = 840;
        bars.visible = true;
        Ctl(QStringLiteral("txtMeter")).visible = false;
    } else {
        Detail().height = 345;
        bars.visible = false;
        Ctl(QStringLiteral("txtMeter")).visible = true;
        Ctl(QStringLiteral("txtMeter")).Move(135, 45);
    }
}

bool arJobDaily::FetchEmptyRun(bool& eof) {
    // True tells FetchData to stop, as there is no row to read. The first call clears eof and so
    // yields one blank row; after that the flag makes calls leave eof as it came in, so no second
    // blank row is forced.
    if (IsBound())
        return false;
    // The engine is handed one row that prints nothing when a run has none, so the slip still
    // shows its headings and a footer counting 0.
    if (!m_emptyRowGiven) {
        m_emptyRowGiven = true;
        eof = false;
    }
    return true;
}

bool arJobDaily::EmptyRunDetail() {
    if (IsBound())
        return false;
    // Without height the blank row takes no space, and the caller's return before CountLine keeps
    // the footer at 0.
    Detail().height = 0;
    return true;
}

void arJobDailyPublic::FetchData(bool& eof) {
    if (FetchEmptyRun(eof))
        return;
    if (!eof)
        SetGroupValue(Field(QStringLiteral("ServiceDetailName")));
}

void arJobDailyPublic::DetailFormat() {
    if (EmptyRunDetail())
        return;
    // Every control is set for every row: nothing of the line before prints on this one.
    QString id = Field(QStringLiteral("PublicNumber")).toString().trimmed();
    // A number of blanks only is trimmed to empty and gives way to PublicID; with both empty no
    // identifier prints.
    if (id.isEmpty())
        id = Field(QStringLiteral("PublicID")).toString().trimmed();
    Ctl(QStringLiteral("txtMeter")).text = id;
    Ctl(QStringLiteral("Barcode1")).text = Request().barcode ? id : QString();
    Ctl(QStringLiteral("txtCustomerName")).text = WithTelephone(QStringLiteral("CustomerName"));
    Ctl(QStringLiteral("txtDatePayment")).text = DayText(QStringLiteral("DatePayment"));
    // PayPublic is the amount that prints and is summed; the FeeCharge column of the query is not
    // added to it.
    const auto amount = Amount(QStringLiteral("PayPublic"));
    Ctl(QStringLiteral("txtTotalAmount")).text = amount ? amount->Format() : QString();
    CountLine(amount);
}

// ---- the postal slip ----

arJobDailyPost::arJobDailyPost(const SlipRequest& request) : arJobDaily(request) {
    // The chosen postal group names the slip; the first entry of the list is every group.
    const QString group =
        request.printGroupIndex >= 1 ? request.printGroupText : QStringLiteral("ทุกรายการ");
    BuildFrame(120, QStringLiteral("ใบนำส่งงานไปรษณีย์/") + group);

    GroupHeader().height = 450;
    AddAll(GroupHeader(), {
                              {"LineTop", Ln, 135, 0, 11070, 0},
                              {"lblMeter", L, 135, 60, 2700, 315, "รหัสการบริการ", 10, true},
                              {"lblCustomerName", L, 2850, 60, 4185, 315, "บริการงานไปรษณีย์", 10, true},
                              {"lblDateReceived", L, 7020, 60, 1350, 315, "วันที่รับชำระ", 10, true, Right},
                              {"lblTotalCome", L, 8385, 60, 1395, 315, "นำหนัก/วงเงิน", 10, true, Right},
                              {"lblTotalAmount", L, 9705, 60, 1350, 315, "จำนวนเงิน", 10, true, Right},
                              {"LineHeader2", Ln, 135, 375, 11070, 375, "", 9, false, {}, LineStyle::Solid, LineWeight::Thick},
                              {"LineHeader1", Ln, 135, 405, 11070, 405},
                          });

    auto& bars = Detail().AddBarcode(QStringLiteral("Barcode1"), 135, 45, 2730, 780, BarcodeCode128B);
    bars.font = {QStringLiteral("Arial"), 8, false};
    bars.showCaption = true;
    AddAll(Detail(), {
                         {"txtMeter", T, 3030, 435, 2655, 285},
                         {"txtPostName", T, 2835, 20, 4255, 285},
                         // Spans the three right-hand columns: a second line runs leftwards
                         // beneath the day and weight.
                         {"txtTotalAmount", T, 6825, 20, 4215, 285, "", 9, false, Right},
                         {"txtDatePayment", T, 7110, 45, 1290, 285, "", 9, false, Right},
                         {"txtTotalCome", T, 8370, 20, 1410, 285, "", 9, false, Right},
                     });
    Ctl(QStringLiteral("txtPostName")).canGrow = true;
    auto& amount = Ctl(QStringLiteral("txtTotalAmount"));
    // The amount can hold a line break and a bracketed second line, so it needs both settings to
    // show in full.
    amount.multiLine = true;
    amount.canGrow = true;
    if (request.barcode) {
        Detail().height = 840;
        bars.visible = true;
        Ctl(QStringLiteral("txtMeter")).visible = false;
    } else {
        Detail().height = 450;
        bars.visible = false;
        Ctl(QStringLiteral("txtMeter")).visible = true;
        Ctl(QStringLiteral("txtMeter")).Move(135, 45);
    }
}

void arJobDailyPost::FetchData(bool& eof) {
    // FetchEmptyRun has to come first: it is what clears eof for the blank row of an empty run.
    if (FetchEmptyRun(eof) || eof)
        return;
    // With a postal group chosen the slip groups by it; otherwise the run is one group.
    if (Request().printGroupIndex >= 1)
        SetGroupValue(Field(QStringLiteral("PostGroupName")));
}

namespace {
// An amount as the postal slip writes it in brackets: a plain number, no grouping, no fixed
// decimals (1500, 12.5).
QString PlainNumber(const Currency& c) {
    QString t = c.FormatPlain();
    // Zeros are cut only behind a decimal point, or 1500 would shrink to 15. From 12.50 this
    // leaves 12.5; 1500.00 first becomes 1500 with a bare point, which is then removed as well.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    return t;
}
} // namespace

void arJobDailyPost::DetailFormat() {
    if (EmptyRunDetail())
        return;
    const QString id = Field(QStringLiteral("PostID")).toString().trimmed();
    Ctl(QStringLiteral("txtMeter")).text = id;
    Ctl(QStringLiteral("Barcode1")).text = Request().barcode ? id : QString();
    SetText(QStringLiteral("txtPostName"), QStringLiteral("PostSpecialName"));
    Ctl(QStringLiteral("txtDatePayment")).text = DayText(QStringLiteral("DatePayment"));
    const auto come = Amount(QStringLiteral("TotalCome"));
    const auto fee = Amount(QStringLiteral("FeeCome"));
    Ctl(QStringLiteral("txtTotalCome")).text = come ? come->Format() : QString();
    const QVariant weight = Field(QStringLiteral("CheckWeight"));
    // A missing weight flag counts as false: the item was priced by its declared amount.
    const bool byWeight = !weight.isNull() && weight.toInt() != 0;
    // For an item priced by weight only the fee is money, so TotalCome is printed in its own
    // column but kept out of the sum.
    if (byWeight) {
        Ctl(QStringLiteral("txtTotalAmount")).text = fee ? fee->Format() : QString();
        CountLine(fee);
    } else if (!come && !fee) {
        Ctl(QStringLiteral("txtTotalAmount")).text.clear();
        // The row is still counted though it adds no money, so the footer's number matches the
        // printed rows.
        CountLine(std::nullopt);
    } else {
        // One missing part counts as 0. With 1500 and a fee of 12.5 the total is 1512.5 and the
        // brackets show 1500 and 12.5; with no fee they show 1500 and 0.
        const Currency c = come.value_or(Currency()), f = fee.value_or(Currency());
        const Currency total = c + f;
        Ctl(QStringLiteral("txtTotalAmount")).text = total.Format() + QStringLiteral("\r\n(จำนวนเงิน : ") + PlainNumber(c) +
                                                     QStringLiteral("/ค่าบริการ : ") + PlainNumber(f) +
                                                     QStringLiteral(" บาท)");
        CountLine(total);
    }
}

// ---- the bank-transfer slip ----

arJobDailyBank::arJobDailyBank(const SlipRequest& request) : arJobDaily(request) {
    // The title is fixed and the request's barcode choice is not read: this slip has no bars, so
    // the account number always prints as text.
    BuildFrame(135, QStringLiteral("ใบนำส่งงานโอนเงินธนาคาร"));
    GroupHeader().height = 795;
    AddAll(GroupHeader(), {
                              {"lblGroupData", L, 135, 30, 8925, 345, "", 10, true},
                              {"LineTop", Ln, 135, 405, 11070, 405},
                              {"lblMeter", L, 135, 435, 1800, 315, "เลขที่บัญชี", 10, true},
                              {"lblBankDetail", L, 2220, 435, 990, 315, "ประเภท", 10, true},
                              {"lblCustomerName", L, 3240, 435, 3345, 315, "ชื่อบัญชี", 10, true},
                              {"lblBankBranch", L, 6585, 435, 1800, 315, "สาขา", 10, true},
                              {"lblDateReceived", L, 8325, 435, 1335, 315, "วันที่รับชำระ", 10, true, Right},
                              {"lblTotalAmount", L, 9645, 435, 1410, 315, "จำนวนเงิน", 10, true, Right},
                              {"LineHeader1", Ln, 135, 750, 11070, 750, "", 9, false, {}, LineStyle::Solid, LineWeight::Thick},
                              {"LineHeader2", Ln, 135, 780, 11070, 780},
                          });
    Detail().height = 345;
    AddAll(Detail(), {
                         {"txtBankNumber", T, 135, 45, 2100, 285},
                         {"txtBankDetail", T, 2220, 20, 1020, 285},
                         {"txtBankOwner", T, 3240, 20, 3360, 285},
                         {"txtBankBranch", T, 6585, 20, 1710, 285},
                         {"txtDatePayment", T, 8310, 20, 1320, 285, "", 9, false, Right},
                         {"txtTotalAmount", T, 9630, 20, 1410, 285, "", 9, false, Right},
                     });
    // The account's name and telephone and its branch print whole.
    Ctl(QStringLiteral("txtBankOwner")).canGrow = true;
    Ctl(QStringLiteral("txtBankBranch")).canGrow = true;
}

void arJobDailyBank::FetchData(bool& eof) {
    if (FetchEmptyRun(eof))
        return;
    // The query sorts by this name first, so the rows of one name follow each other under one
    // heading with one total.
    if (!eof)
        SetGroupValue(Field(QStringLiteral("ServiceDetailName")));
}

void arJobDailyBank::DetailFormat() {
    if (EmptyRunDetail())
        return;
    SetText(QStringLiteral("txtBankNumber"), QStringLiteral("BankNumber"), true);
    SetText(QStringLiteral("txtBankDetail"), QStringLiteral("BankDetailName"), true);
    SetText(QStringLiteral("txtBankBranch"), QStringLiteral("BankBranch"));
    Ctl(QStringLiteral("txtBankOwner")).text = WithTelephone(QStringLiteral("BankOwner"));
    Ctl(QStringLiteral("txtDatePayment")).text = DayText(QStringLiteral("DatePayment"));
    // PayBank is summed, not the query's TotalAmount; a missing one prints blank and still counts
    // as a line.
    const auto amount = Amount(QStringLiteral("PayBank"));
    Ctl(QStringLiteral("txtTotalAmount")).text = amount ? amount->Format() : QString();
    CountLine(amount);
}
