#pragma once

#include "platform/report/ReportLayout.h"
#include "receipts/ReceiptContent.h"

#include <memory>
#include <span>

// Where a receipt's controls stand: one table per paper, copied from the shop's layouts. All
// fonts are Browallia New; geometry in twips from each section's corner.
struct ReceiptBox {
    enum Section { PageHeader, GroupHeader, Detail, GroupFooter };
    QStringView name; // "lbl..." labels, "txt..." text boxes
    Section section;
    int left, top, width, height;
    double size;
    bool bold;
    Qt::Alignment align;
    QStringView text = {}; // fixed text; content controls are filled by the run
};
struct ReceiptRule {
    QStringView name; // Line4 is the dashed signature line, the others solid rules
    ReceiptBox::Section section;
    int x1, y1, x2, y2;
};
struct ReceiptGeometry {
    ReceiptKind kind;
    double paperWidthCm;
    double paperLengthCm; // 0: the layout's stored 11-inch length
    int leftMargin, topMargin, rightMargin, bottomMargin, bodyWidth;
    int pageHeader, groupHeader, detail, groupFooter;
    std::span<const ReceiptBox> boxes;
    std::span<const ReceiptRule> rules;
    int zoom;      // the receipt window's preview zoom
    bool pdfAtEnd; // the run ends with the PDF step (PdfExportFileName)
};

// One receipt run over the receipt query's rows, on the paper of its geometry: header, one block
// per line, footer. The five paper layouts derive from it with their own table; create them with
// Create(kind) from the paper setting.
class ReceiptLayout : public ReportLayout {
public:
    ReceiptLayout(const ReceiptGeometry& geometry, const ShopStrings& shop, Currency cash,
                  const QDateTime& printTime);

    // The layout of a paper setting 0..4, or nullptr for any other value.
    static std::unique_ptr<ReceiptLayout> Create(int printSize, const ShopStrings& shop, Currency cash,
                                                 const QDateTime& printTime);

    const ReceiptGeometry& Geometry() const { return m_geometry; }
    const ReceiptContent& Content() const { return m_content; }

protected:
    void Initialize() override;
    void GroupHeaderFormat() override;
    void DetailFormat() override;
    void GroupFooterFormat() override;
    void ReportEnd() override;

private:
    const ReceiptGeometry& m_geometry;
    ShopStrings m_shop;
    ReceiptContent m_content;
};
