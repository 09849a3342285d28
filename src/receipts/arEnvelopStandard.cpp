#include "receipts/arEnvelopStandard.h"

#include "shell/common/PostalRows.h"

arEnvelopStandard::arEnvelopStandard(const PostalRows* postRows) : m_rows(postRows) {
    ReportPageSetup& page = PageSetup();
    page.paper = QPageSize(QPageSize::Envelope10);
    page.orientation = QPageLayout::Landscape;
    page.leftMargin = 300;
    page.topMargin = 300;
    page.rightMargin = 300;
    page.bottomMargin = 100;
    page.bodyWidth = 13035;

    // Header and detail take 5370 of the 5540 twips between the margins: one envelope a page.
    PageHeader().height = 1965;
    ReportControl& sender = PageHeader().AddTextBox(QStringLiteral("txtSender"), 1140, 285, 5070, 1260,
                                                    {QStringLiteral("BrowalliaUPC"), 13});
    // Both blocks print every line typed, taking the room under them as they need it.
    sender.multiLine = true;
    sender.canGrow = true;
    PageHeader().AddLabel(QStringLiteral("lblHeadLine"), 3000, 1545, 5280, 420,
                          {QStringLiteral("BrowalliaUPC"), 16}, Qt::AlignLeft, QStringLiteral("ชื่อและที่อยู่ผู้รับ"));
    Detail().height = 3405;
    ReportControl& name = Detail().AddTextBox(QStringLiteral("txtName"), 3975, 285, 7905, 1230,
                                              {QStringLiteral("BrowalliaUPC"), 16});
    name.multiLine = true;
    name.canGrow = true;
    // Stored with the layout but never printed.
    Detail()
        .AddTextBox(QStringLiteral("txtPostID"), 0, 0, 1500, 300, {QStringLiteral("BrowalliaUPC"), 13})
        .visible = false;
    Detail().AddBarcode(QStringLiteral("Barcode1"), 0, 300, 2730, 780).visible = false;
    PageFooter().height = 0;

    // Set-up on creation: both blocks empty, head line and addressee 945 twips to the right.
    Ctl(QStringLiteral("txtName")).text.clear();
    Ctl(QStringLiteral("txtSender")).text.clear();
    Ctl(QStringLiteral("lblHeadLine")).left += 945;
    Ctl(QStringLiteral("txtName")).left += 945;
}

void arEnvelopStandard::FetchData(bool& eof) {
    eof = !m_rows || ++m_row > m_rows->RowCount();
}

void arEnvelopStandard::DetailFormat() {
    ReportControl& name = Ctl(QStringLiteral("txtName"));
    ReportControl& sender = Ctl(QStringLiteral("txtSender"));
    name.text.clear();
    sender.text.clear();
    const QStringList row = m_rows->Row(m_row);
    const QString addressee = row.value(AddresseeColumn - 1);
    if (addressee.trimmed().isEmpty()) {
        Detail().height = 0; // no envelope for this row
        return;
    }
    Detail().height = 3405;
    Ctl(QStringLiteral("lblHeadLine")).text = QStringLiteral("กรุณาส่ง");
    name.text = addressee;
    sender.text = row.value(SenderColumn - 1);
}
