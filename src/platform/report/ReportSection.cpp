/*
 * Builds a band's list of controls. Each public adder goes through Add, which appends a control
 * and sets its kind, name and frame, then fills in what that kind needs and returns a reference
 * into the band's own deque, so the caller can go on setting it while later controls are added.
 */
#include "platform/report/ReportSection.h"

ReportControl& ReportSection::Add(ControlKind kind, const QString& name, int left, int top, int width,
                                  int height) {
    // Appended at the end, so controls keep the order they were added in. Names are not checked
    // for duplicates here.
    ReportControl& c = m_controls.emplace_back();
    c.kind = kind;
    c.name = name;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    return c;
}

ReportControl& ReportSection::AddLabel(const QString& name, int left, int top, int width, int height,
                                       const ReportFont& font, Qt::Alignment align, const QString& text) {
    ReportControl& c = Add(ControlKind::Label, name, left, top, width, height);
    c.font = font;
    c.align = align;
    c.text = text;
    return c;
}

ReportControl& ReportSection::AddTextBox(const QString& name, int left, int top, int width, int height,
                                         const ReportFont& font, Qt::Alignment align) {
    ReportControl& c = Add(ControlKind::TextBox, name, left, top, width, height);
    c.font = font;
    c.align = align;
    return c;
}

ReportControl& ReportSection::AddLine(const QString& name, int x1, int y1, int x2, int y2, LineStyle style,
                                      LineWeight weight) {
    // The first end is kept in left and top, the second as passed in x2 and y2, not as an offset.
    // Width and height stay 0, so they say nothing of the line's extent.
    ReportControl& c = Add(ControlKind::Line, name, x1, y1, 0, 0);
    c.x2 = x2;
    c.y2 = y2;
    c.lineStyle = style;
    c.lineWeight = weight;
    return c;
}

ReportControl& ReportSection::AddBarcode(const QString& name, int left, int top, int width, int height,
                                         int symbology) {
    ReportControl& c = Add(ControlKind::Barcode, name, left, top, width, height);
    c.symbology = symbology;
    // A preset, as the adder takes no font; change it through the returned reference.
    c.font = ReportFont{QStringLiteral("Arial"), 8, false};
    return c;
}

ReportControl& ReportSection::AddPageBreak(const QString& name, int top) {
    // A break has a height in the band but no extent, so top is the one position it carries.
    return Add(ControlKind::PageBreak, name, 0, top, 0, 0);
}

ReportControl& ReportSection::AddPageNumber(const QString& name, int left, int top, int width, int height,
                                            const ReportFont& font, Qt::Alignment align) {
    ReportControl& c = Add(ControlKind::PageNumber, name, left, top, width, height);
    c.font = font;
    c.align = align;
    return c;
}

ReportControl& ReportSection::AddPageCount(const QString& name, int left, int top, int width, int height,
                                           const ReportFont& font, Qt::Alignment align) {
    ReportControl& c = Add(ControlKind::PageCount, name, left, top, width, height);
    c.font = font;
    c.align = align;
    return c;
}

// Compares names exactly, case included. The first match in adding order wins, and null means no
// such control, so check before use.
ReportControl* ReportSection::Find(const QString& name) {
    for (ReportControl& c : m_controls)
        if (c.name == name)
            return &c;
    return nullptr;
}
