#include "platform/report/ReportLayout.h"

#include "platform/report/ReportBarcode.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportPdf.h"

#include <QTextLayout>
#include <optional>
#include <stdexcept>

// A section laid out in its own coordinates, ready to be put on a page.
struct ReportLayout::Placed {
    QString section;
    double width = 0;
    double height = 0;
    bool blank = false;
    bool breakBefore = false;
    bool breakAfter = false;
    QVector<ReportTextItem> texts;
    QVector<std::optional<QString>> countFormats; // per text: the page-count field's format
    QVector<ReportLineItem> lines;
    QVector<ReportBarcodeItem> barcodes;
};

ReportLayout::ReportLayout() = default;
ReportLayout::~ReportLayout() = default;

ReportControl& ReportLayout::Ctl(const QString& name) {
    for (ReportSection* s : {&m_pageHeader, &m_groupHeader, &m_detail, &m_groupFooter, &m_pageFooter})
        if (ReportControl* c = s->Find(name))
            return *c;
    throw std::out_of_range("no report control named " + name.toStdString());
}

bool ReportLayout::HasControl(const QString& name) {
    for (ReportSection* s : {&m_pageHeader, &m_groupHeader, &m_detail, &m_groupFooter, &m_pageFooter})
        if (s->Find(name))
            return true;
    return false;
}

void ReportLayout::SetRecordset(const Recordset& rows) {
    m_rows = rows;
    m_bound = true;
}

bool ReportLayout::Fetch(bool first) {
    bool eof = true;
    if (m_bound) {
        if (first)
            m_rows.MoveFirst();
        else
            m_rows.MoveNext();
        eof = m_rows.Eof();
    }
    FetchData(eof);
    return m_bound ? !m_rows.Eof() && !eof : !eof;
}

ReportDocument ReportLayout::Run() {
    m_doc = ReportDocument{};
    m_groupValue = QVariant();
    m_lastGroupHeader.reset();
    m_inGroup = false;
    m_breakPending = false;
    m_pageCounts.clear();
    Initialize();
    m_doc.setup = m_setup;

    BeginPage();
    bool have = Fetch(true);
    if (have) {
        QVariant group = m_groupValue;
        m_inGroup = true;
        GroupHeaderFormat();
        PlaceBand(m_groupHeader);
        for (;;) {
            m_detail.printBlank = false;
            DetailFormat();
            PlaceDetail();
            have = Fetch(false);
            if (!have || m_groupValue != group) {
                GroupFooterFormat();
                PlaceBand(m_groupFooter);
                m_inGroup = false;
                if (!have)
                    break;
                group = m_groupValue;
                m_inGroup = true;
                GroupHeaderFormat();
                PlaceBand(m_groupHeader);
            }
        }
    }
    EndPage();

    const QString count = QString::number(m_doc.PageCount());
    for (const PageCountField& f : m_pageCounts) {
        ReportTextItem& t = m_doc.pages[f.page].texts[f.text];
        t.text = QString(f.format).replace(QStringLiteral("%1"), count);
        t.layout = ReportDocument::Shape(t.text, t.font, t.box.width(), t.align, false, &t.textHeight);
    }
    ReportEnd();
    return m_doc;
}

void ReportLayout::BeginPage() {
    m_doc.pages.append(ReportPage{});
    PageHeaderFormat();
    const QSizeF paper = m_setup.PaperTwips();
    m_headerHeight = m_pageHeader.visible ? qMax(0, m_pageHeader.height) : 0;
    const double footer = m_pageFooter.visible ? qMax(0, m_pageFooter.height) : 0;
    m_cursor = m_setup.topMargin + m_headerHeight;
    m_bodyBottom = paper.height() - m_setup.bottomMargin - footer;
    m_pageHasBody = false;
    m_headerPending = m_headerHeight > 0;
    ResetColumns();
}

void ReportLayout::CaptureHeader() {
    if (!m_headerPending)
        return;
    m_headerPending = false;
    const Placed header = Layout(m_pageHeader, m_setup.bodyWidth);
    m_capturing = &header;
    Put(header, m_setup.leftMargin, m_setup.topMargin, m_setup.topMargin + m_headerHeight);
    m_capturing = nullptr;
}

void ReportLayout::EndPage() {
    CaptureHeader();
    PageFooterFormat();
    if (!m_pageFooter.visible || m_pageFooter.height <= 0)
        return;
    const Placed footer = Layout(m_pageFooter, m_setup.bodyWidth);
    const double bottom = m_setup.PaperTwips().height() - m_setup.bottomMargin;
    Put(footer, m_setup.leftMargin, bottom - footer.height, bottom);
}

void ReportLayout::NewPage() {
    EndPage();
    BeginPage();
    m_breakPending = false;
    if (m_inGroup && m_groupHeader.repeatOnEachPage && m_lastGroupHeader) {
        // Not the page's first section: the page header still waits for one that is formatted.
        Put(*m_lastGroupHeader, m_setup.leftMargin, m_cursor, m_bodyBottom);
        m_cursor += m_lastGroupHeader->height;
        m_columnTop = m_cursor;
    }
}

void ReportLayout::ResetColumns() {
    m_column = 0;
    m_columnsActive = false;
    m_bandTop = m_cursor;
    m_bandHeight = 0;
    m_columnTop = m_cursor;
}

ReportLayout::Placed ReportLayout::Layout(ReportSection& section, double width) {
    Placed p;
    p.section = section.Name();
    p.width = width;
    p.blank = section.Kind() == SectionKind::Detail && section.printBlank;
    double height = section.visible ? qMax(0, section.height) : 0;
    if (height <= 0) {
        p.height = 0;
        return p;
    }
    for (const ReportControl& c : section.Controls()) {
        if (c.kind == ControlKind::PageBreak) {
            if (c.enabled)
                (c.top <= 0 ? p.breakBefore : p.breakAfter) = true;
            continue;
        }
        if (!c.visible || p.blank)
            continue;
        switch (c.kind) {
        case ControlKind::Line: {
            ReportLineItem l;
            l.name = c.name;
            l.line = QLineF(c.left, c.top, c.x2, c.y2);
            l.style = c.lineStyle;
            l.weight = c.lineWeight;
            p.lines.append(l);
            break;
        }
        case ControlKind::Barcode: {
            ReportBarcodeItem b;
            b.name = c.name;
            b.value = c.text;
            b.box = QRectF(c.left, c.top, c.width, c.height);
            b.captionFont = c.font;
            b.barcode = ReportBarcode::Place(c, section.Controls());
            p.barcodes.append(b);
            break;
        }
        default: {
            ReportTextItem t;
            t.name = c.name;
            t.box = QRectF(c.left, c.top, c.width, c.height);
            t.font = ReportFonts::Resolve(c.font);
            t.align = c.align;
            t.multiLine = c.multiLine;
            std::optional<QString> countFormat;
            if (c.kind == ControlKind::PageNumber)
                t.text = QString(c.format).replace(QStringLiteral("%1"), QString::number(PageNumber()));
            else if (c.kind == ControlKind::PageCount)
                countFormat = c.format; // filled in when the run knows its pages
            else
                t.text = c.text;
            if (!t.text.isEmpty())
                t.layout =
                    ReportDocument::Shape(t.text, t.font, c.width, c.align, c.multiLine, &t.textHeight);
            double shown = c.height;
            if (c.multiLine && c.canGrow) {
                shown = qMax<double>(c.height, t.textHeight);
                height = qMax(height, c.top + shown);
            } else if (t.layout && t.layout->lineCount() > 0) {
                // One line always shows whole, even in a box drawn lower than the face's line.
                shown = qMax<double>(c.height, t.layout->lineAt(0).height());
            }
            t.clip = QRectF(c.left, c.top, c.width, shown);
            p.texts.append(t);
            p.countFormats.append(countFormat);
            break;
        }
        }
    }
    p.height = height;
    return p;
}

void ReportLayout::Put(const Placed& placed, double x, double y, double clipBottom) {
    ReportPage& page = m_doc.pages.last();
    // The page header is put on its page late; it still goes first, so everything that reads the
    // page (a PDF's text, a screen reader) meets it at the top.
    const bool first = &placed == m_capturing;
    const int textAt = first ? 0 : int(page.texts.size());
    if (first)
        for (PageCountField& f : m_pageCounts)
            if (f.page == int(m_doc.pages.size()) - 1)
                f.text += int(placed.texts.size());
    const QPointF offset(x, y);
    // A section that runs past the body's end (one taller than an empty page) is cut there.
    QRectF cut;
    if (y + placed.height > clipBottom)
        cut = QRectF(x - 1e6, y, 2e6, qMax(0.0, clipBottom - y));
    auto clipOf = [&](const QRectF& own) {
        const QRectF moved = own.isNull() ? QRectF() : own.translated(offset);
        if (cut.isNull())
            return moved;
        return moved.isNull() ? cut : moved.intersected(cut);
    };
    for (int i = 0; i < placed.texts.size(); ++i) {
        ReportTextItem t = placed.texts.at(i);
        t.box.translate(offset);
        t.clip = clipOf(placed.texts.at(i).clip);
        if (placed.countFormats.at(i))
            m_pageCounts.push_back({int(m_doc.pages.size()) - 1, textAt + i, *placed.countFormats.at(i)});
        page.texts.insert(textAt + i, t);
    }
    int at = first ? 0 : int(page.lines.size());
    for (ReportLineItem l : placed.lines) {
        l.line.translate(offset);
        l.clip = clipOf(QRectF());
        page.lines.insert(at++, l);
    }
    at = first ? 0 : int(page.barcodes.size());
    for (ReportBarcodeItem b : placed.barcodes) {
        b.box.translate(offset);
        b.clip = clipOf(QRectF());
        page.barcodes.insert(at++, b);
    }
    page.sections.insert(first ? 0 : page.sections.size(),
                         {placed.section, QRectF(x, y, placed.width, placed.height), placed.blank});
}

void ReportLayout::PlaceBand(ReportSection& section) {
    ResetColumns();
    const bool groupHeader = section.Kind() == SectionKind::GroupHeader;
    if (groupHeader)
        m_lastGroupHeader.reset(); // a header that starts a page is not repeated on it
    const Placed p = Layout(section, m_setup.bodyWidth);
    if (p.height <= 0)
        return;
    if ((p.breakBefore || m_breakPending) && m_pageHasBody)
        NewPage();
    if (m_cursor + p.height > m_bodyBottom && m_pageHasBody)
        NewPage();
    Put(p, m_setup.leftMargin, m_cursor, m_bodyBottom);
    m_cursor += p.height;
    m_pageHasBody = true;
    m_breakPending = p.breakAfter;
    CaptureHeader();
    ResetColumns();
    if (groupHeader)
        m_lastGroupHeader = std::make_unique<Placed>(p);
}

void ReportLayout::PlaceDetail() {
    const int columns = qMax(1, m_detail.columns);
    if (columns == 1) {
        PlaceBand(m_detail);
        return;
    }
    const double spacing = m_detail.columnSpacing;
    const double cellWidth = (m_setup.bodyWidth - spacing * (columns - 1)) / columns;
    const Placed p = Layout(m_detail, cellWidth);
    if (p.height <= 0)
        return;
    if (m_breakPending && m_pageHasBody)
        NewPage();
    if (!m_columnsActive) {
        m_columnsActive = true;
        m_column = 0;
        m_columnTop = m_bandTop = m_cursor;
        m_bandHeight = 0;
    }
    if (m_detail.columnDirection == ColumnDirection::AcrossThenDown) {
        if (m_column == 0) {
            m_bandTop = m_cursor;
            m_bandHeight = 0;
            if (m_bandTop + p.height > m_bodyBottom && m_pageHasBody) {
                NewPage();
                m_columnsActive = true;
                m_bandTop = m_cursor;
            }
        }
    } else if (m_bandTop + p.height > m_bodyBottom && m_bandTop > m_columnTop) {
        if (++m_column == columns) {
            NewPage();
            m_columnsActive = true;
            m_column = 0;
        }
        m_bandTop = m_columnTop;
    }
    Put(p, m_setup.leftMargin + m_column * (cellWidth + spacing), m_bandTop, m_bodyBottom);
    m_pageHasBody = true;
    m_breakPending = p.breakAfter;
    CaptureHeader();
    if (m_detail.columnDirection == ColumnDirection::AcrossThenDown) {
        m_bandHeight = qMax(m_bandHeight, p.height);
        m_cursor = m_bandTop + m_bandHeight;
        m_column = (m_column + 1) % columns;
    } else {
        m_bandTop += p.height;
        m_cursor = qMax(m_cursor, m_bandTop);
    }
}

void ReportLayout::ExportPdfAtEnd(QString& fileName) {
    const QString path = fileName;
    fileName.clear();
    if (!path.isEmpty())
        ReportPdf::Save(m_doc, path);
}
