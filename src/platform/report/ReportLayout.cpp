#include "platform/report/ReportLayout.h"

#include "platform/report/ReportBarcode.h"
#include "platform/report/ReportFonts.h"
#include "platform/report/ReportPdf.h"

#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace {
// A single-line text wider than its box is drawn condensed down to this share of its width;
// only beyond it is it cut at the box's edge.
constexpr double kCondenseFloor = 0.7;
constexpr double kTolerance = 0.5; // twips: rounding in the shaper's widths
constexpr double kGap = 60;        // twips kept between the texts of two boxes side by side

// The width a single shaped line inks: trailing blanks take no room.
double InkWidth(const QTextLayout& layout) {
    const QTextLine line = layout.lineAt(0);
    const QString& text = layout.text();
    const int start = line.textStart();
    int end = start + line.textLength();
    if (end == start || !text.at(end - 1).isSpace())
        return line.naturalTextWidth();
    while (end > start && text.at(end - 1).isSpace())
        --end;
    return line.cursorToX(end) - line.cursorToX(start);
}

// A text control while its section is laid out.
struct Piece {
    const ReportControl* control;
    int item;            // index in the section's texts
    bool grows;          // takes the lines it needs (a block, or a single line that wraps)
    bool block;          // multi-line: breaks at CR LF and wraps
    double roomLeft = 0; // the part of the box the text may take (section coordinates)
    double roomRight = 0;
    double natural = 0;   // single line: the text's width at its size
    bool wrapped = false; // a single line too wide even condensed, wrapped in its box
};

// Where the ink of a single line stands in its own box, drawn at most condensed to the box.
double InkLeft(const ReportControl& c, double natural) {
    const double w = qMin<double>(natural, c.width);
    if (c.align & Qt::AlignRight)
        return c.left + c.width - w;
    if (c.align & Qt::AlignHCenter)
        return c.left + (c.width - w) / 2;
    return c.left;
}
double InkRight(const ReportControl& c, double natural) {
    return InkLeft(c, natural) + qMin<double>(natural, c.width);
}
} // namespace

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

namespace {
// The stretches of a section's height that must stay on one page: each line of a block, a
// single-line text, a barcode whole; a rule across is a stretch of no height. Section coordinates.
struct Span {
    double top;
    double bottom;
};

// Where the nth line of a shaped text stands, from the text's origin: its pitch, or the face's
// own line where the text has no pitch.
Span LineSlot(const ReportTextItem& t, int n) {
    if (t.lineSpacing > 0)
        return {n * t.lineSpacing, (n + 1) * t.lineSpacing};
    const QTextLine line = t.layout->lineAt(n);
    return {line.y(), line.y() + line.height()};
}

bool Flows(const ReportTextItem& t) {
    return t.layout && t.layout->lineCount() > 1;
}

template <class Placed> std::vector<Span> Spans(const Placed& p) {
    std::vector<Span> out;
    for (const ReportTextItem& t : p.texts) {
        if (!t.layout || t.layout->lineCount() == 0)
            continue;
        if (!Flows(t)) {
            out.push_back({t.box.top(), t.box.bottom()});
            continue;
        }
        for (int n = 0; n < t.layout->lineCount(); ++n) {
            const Span slot = LineSlot(t, n);
            out.push_back({t.origin.y() + slot.top, t.origin.y() + slot.bottom});
        }
    }
    for (const ReportLineItem& l : p.lines)
        if (qAbs(l.line.y1() - l.line.y2()) <= kTolerance)
            out.push_back({l.line.y1(), l.line.y1()});
    for (const ReportBarcodeItem& b : p.barcodes)
        if (b.barcode)
            out.push_back({b.box.top(), b.box.bottom()});
    return out;
}

// Where a section's part that begins at from may end at the latest limit without cutting a
// stretch: limit, or the top of the stretch that runs across it. From itself when the first
// stretch does not fit.
double BreakAt(const std::vector<Span>& spans, double from, double limit) {
    double cut = limit;
    for (bool moved = true; moved;) {
        moved = false;
        for (const Span& s : spans)
            if (s.top >= from - kTolerance && s.top < cut - kTolerance && s.bottom > cut + kTolerance) {
                cut = qMax(from, s.top);
                moved = true;
            }
    }
    return cut;
}

// The foot of what a section prints from from on (from when nothing is printed there); a stretch
// that began above from was printed, or cut, with the part above.
double ContentBottom(const std::vector<Span>& spans, double from) {
    double bottom = from;
    for (const Span& s : spans)
        if (s.top >= from - kTolerance && s.bottom > from + kTolerance)
            bottom = qMax(bottom, s.bottom);
    return bottom;
}

// The lines first .. first + count - 1 of a shaped text as a text of their own, broken as they
// were, standing where they stood.
ReportTextItem SliceLines(const ReportTextItem& t, int first, int count) {
    ReportTextItem s = t;
    const QTextLine a = t.layout->lineAt(first);
    const QTextLine b = t.layout->lineAt(first + count - 1);
    const int start = a.textStart();
    const QString shaped = t.layout->text().mid(start, b.textStart() + b.textLength() - start);
    auto layout = std::make_shared<QTextLayout>(shaped, t.font);
    layout->setTextOption(t.layout->textOption());
    layout->setCacheEnabled(true);
    const double top = LineSlot(t, first).top;
    layout->beginLayout();
    for (int n = first; n < first + count; ++n) {
        const QTextLine was = t.layout->lineAt(n);
        QTextLine line = layout->createLine();
        line.setLineWidth(was.width());
        line.setNumColumns(was.textLength(), was.width());
        line.setPosition(QPointF(was.position().x(), was.position().y() - top));
    }
    layout->endLayout();
    s.layout = layout;
    s.text = QString(shaped).replace(QChar(0x2028), QLatin1Char('\n')).trimmed();
    s.origin.ry() += top;
    s.textHeight = LineSlot(t, first + count - 1).bottom - top;
    s.box = QRectF(t.box.left(), t.origin.y() + top, t.box.width(), s.textHeight);
    const QTextLine last = layout->lineAt(count - 1);
    s.clip = QRectF(QPointF(t.clip.left(), s.box.top() + qMin(0.0, layout->lineAt(0).y())),
                    QPointF(t.clip.right(), qMax(s.box.bottom(), s.box.top() + last.y() + last.height())));
    return s;
}
} // namespace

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
        t.layout = ReportDocument::Shape(t.text, t.font, t.box.width(), t.align, false, &t.textHeight,
                                         t.lineSpacing);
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
    const double grown = header.height - m_headerHeight;
    if (grown > kTolerance) {
        // A block of the header took more lines than the header was drawn for: what the page
        // holds so far moves down under it.
        ReportPage& page = m_doc.pages.last();
        for (ReportTextItem& t : page.texts) {
            t.box.translate(0, grown);
            t.origin.ry() += grown;
            if (!t.clip.isNull())
                t.clip.translate(0, grown);
        }
        for (ReportLineItem& l : page.lines) {
            l.line.translate(0, grown);
            if (!l.clip.isNull())
                l.clip.translate(0, grown);
        }
        for (ReportBarcodeItem& b : page.barcodes) {
            b.box.translate(0, grown);
            if (!b.clip.isNull())
                b.clip.translate(0, grown);
        }
        for (ReportPlacement& s : page.sections)
            s.box.translate(0, grown);
        m_headerHeight = header.height;
        m_cursor += grown;
        m_bandTop += grown;
        m_columnTop += grown;
    }
    m_capturing = &header;
    // A header taller than the page is cut where the body ends: never into the footer.
    Put(header, m_setup.leftMargin, m_setup.topMargin,
        qMin(m_setup.topMargin + m_headerHeight, m_bodyBottom));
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
    // A label cell keeps its size: a block in it grows only into the cell's free space.
    const bool fixedCell = section.Kind() == SectionKind::Detail && section.columns > 1;
    std::vector<Piece> pieces;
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
            t.origin = t.box.topLeft();
            t.font = ReportFonts::Resolve(c.font);
            t.align = c.align;
            t.multiLine = c.multiLine;
            t.lineSpacing = ReportFonts::LineSpacing(c.font);
            std::optional<QString> countFormat;
            if (c.kind == ControlKind::PageNumber)
                t.text = QString(c.format).replace(QStringLiteral("%1"), QString::number(PageNumber()));
            else if (c.kind == ControlKind::PageCount)
                countFormat = c.format; // filled in when the run knows its pages
            else
                t.text = c.text;
            Piece piece{&c,          int(p.texts.size()), c.canGrow,
                        c.multiLine, double(c.left),      double(c.left + c.width)};
            if (!t.text.isEmpty()) {
                t.layout = ReportDocument::Shape(t.text, t.font, c.width, c.align, c.multiLine, &t.textHeight,
                                                 t.lineSpacing);
                if (!c.multiLine && t.layout->lineCount() > 0)
                    piece.natural = InkWidth(*t.layout);
            }
            pieces.push_back(piece);
            p.texts.append(t);
            p.countFormats.append(countFormat);
            break;
        }
        }
    }

    // Texts of one row keep apart. Two single lines whose ink would meet, or come closer than
    // kGap, split the room between them in the middle of the clash; a block that overlaps a
    // single line at its edge leaves it the overlap. Texts set to meet (a right-aligned box that
    // ends where a left-aligned one begins, as "1" and "/3") may touch.
    for (Piece& a : pieces)
        for (Piece& b : pieces) {
            const ReportControl& ca = *a.control;
            const ReportControl& cb = *b.control;
            if (&a == &b || !p.texts[a.item].layout || !p.texts[b.item].layout)
                continue;
            // Rows meet where their letters do: the middle of each line's pitch (a single line
            // stands at the top of its box, however tall the box).
            const double pitchA = p.texts[a.item].lineSpacing, pitchB = p.texts[b.item].lineSpacing;
            const double tallA = a.block ? qMax<double>(ca.height, p.texts[a.item].textHeight) : pitchA;
            const double tallB = b.block ? qMax<double>(cb.height, p.texts[b.item].textHeight) : pitchB;
            if (ca.top + tallA - 0.15 * pitchA <= cb.top + 0.15 * pitchB ||
                cb.top + tallB - 0.15 * pitchB <= ca.top + 0.15 * pitchA)
                continue;
            const double aRightEdge = ca.left + ca.width;
            const bool blockA = a.block && a.grows, blockB = b.block && b.grows;
            if (blockA || blockB) {
                if (blockA == blockB ||
                    !(ca.left < cb.left && cb.left < aRightEdge && aRightEdge < cb.left + cb.width))
                    continue;
                const double aRight = blockA ? aRightEdge : InkRight(ca, a.natural);
                const double bLeft = blockB ? cb.left : InkLeft(cb, b.natural);
                if (aRight + kGap <= bLeft + kTolerance)
                    continue;
                if (blockA)
                    a.roomRight = qMin(a.roomRight, bLeft - kGap);
                else
                    b.roomLeft = qMax(b.roomLeft, aRight + kGap);
                continue;
            }
            const double aLeft = InkLeft(ca, a.natural), bLeft = InkLeft(cb, b.natural);
            if (aLeft >= bLeft)
                continue; // a is the one further left
            const double aRight = InkRight(ca, a.natural), bRight = InkRight(cb, b.natural);
            const bool meet = (ca.align & Qt::AlignRight) &&
                              !(cb.align & (Qt::AlignRight | Qt::AlignHCenter)) &&
                              qAbs(aRightEdge - cb.left) <= kTolerance;
            const double gap = meet ? 0.0 : kGap;
            if (aRight + gap <= bLeft + kTolerance)
                continue;
            const double middle = qBound(aLeft, (aRight + bLeft) / 2, bRight);
            a.roomRight = qMin(a.roomRight, middle - gap / 2);
            b.roomLeft = qMax(b.roomLeft, middle + gap / 2);
        }

    // A rule that runs into the row of a single line from one side (a signature line beside an
    // amount) ends its room there; a rule under the whole text is the text's own.
    for (Piece& piece : pieces) {
        const ReportControl& c = *piece.control;
        if (piece.block || !p.texts[piece.item].layout)
            continue;
        const double pitch = p.texts[piece.item].lineSpacing;
        const double inkLeft = InkLeft(c, piece.natural), inkRight = InkRight(c, piece.natural);
        for (const ReportLineItem& l : p.lines) {
            if (qAbs(l.line.y1() - l.line.y2()) > kTolerance || l.line.y1() <= c.top + 0.15 * pitch ||
                l.line.y1() >= c.top + 0.85 * pitch)
                continue;
            const double x1 = qMin(l.line.x1(), l.line.x2()), x2 = qMax(l.line.x1(), l.line.x2());
            if (x2 + kGap <= inkLeft || x1 >= inkRight + kGap || (x1 < inkLeft && x2 > inkRight))
                continue;
            if (x1 < inkLeft)
                piece.roomLeft = qMax(piece.roomLeft, x2 + kGap);
            else
                piece.roomRight = qMin(piece.roomRight, x1 - kGap);
        }
    }

    // Fit each text to its room: a single line condensed as far as the floor, a block wrapped.
    for (Piece& piece : pieces) {
        ReportTextItem& t = p.texts[piece.item];
        if (!t.layout)
            continue;
        const ReportControl& c = *piece.control;
        const double room = piece.roomRight - piece.roomLeft;
        const bool roomCut = room < c.width - kTolerance;
        if (c.multiLine) {
            if (roomCut) {
                t.layout =
                    ReportDocument::Shape(t.text, t.font, room, c.align, true, &t.textHeight, t.lineSpacing);
                t.origin.setX(piece.roomLeft);
            }
            continue;
        }
        if (piece.natural <= room + kTolerance) {
            if (roomCut) {
                t.layout =
                    ReportDocument::Shape(t.text, t.font, room, c.align, false, nullptr, t.lineSpacing);
                t.origin.setX(piece.roomLeft);
            }
            continue;
        }
        if (piece.grows && piece.natural * kCondenseFloor > room + kTolerance) {
            // Too wide even condensed: a box that may grow wraps its text instead.
            piece.wrapped = true;
            t.layout = ReportDocument::Wrap(t.text, t.font, room, c.align, &t.textHeight, t.lineSpacing);
            t.origin.setX(piece.roomLeft);
            continue;
        }
        t.stretch = qMax(kCondenseFloor, room / piece.natural);
        t.clipped = piece.natural * t.stretch > room + kTolerance;
        t.layout =
            ReportDocument::Shape(t.text, t.font, room / t.stretch, c.align, false, nullptr, t.lineSpacing);
        t.origin.setX(piece.roomLeft);
        t.needed = piece.natural;
        t.room = room;
    }

    // Blocks take the lines they need; what stands below a block moves down by what the block
    // needs beyond the free space under it, and the section grows to hold it all.
    QVector<double> textShift(p.texts.size(), 0.0), lineShift(p.lines.size(), 0.0),
        barShift(p.barcodes.size(), 0.0);
    std::vector<const Piece*> blocks;
    for (const Piece& piece : pieces)
        if ((piece.block || piece.wrapped) && p.texts[piece.item].layout)
            blocks.push_back(&piece);
    std::sort(blocks.begin(), blocks.end(),
              [](const Piece* x, const Piece* y) { return x->control->top < y->control->top; });
    QVector<double> shown(p.texts.size(), 0.0);
    for (const Piece& piece : pieces)
        shown[piece.item] = piece.control->height;
    for (const Piece* block : blocks) {
        ReportTextItem& t = p.texts[block->item];
        const ReportControl& c = *block->control;
        const double pitch = t.lineSpacing;
        const int lines = t.layout->lineCount();
        const double top = c.top + textShift[block->item];
        const double bottom = top + c.height;
        // What lies below the block: what starts under it, or in the lower half of its last line
        // (boxes drawn a little into the one above, as a receipt's address under its title);
        // and the free space above the nearest of it.
        const double below = qMax(top + kTolerance, bottom - pitch / 2) - kTolerance;
        double nearest = height;
        for (qsizetype i = 0; i < p.texts.size(); ++i)
            if (int(i) != block->item && p.texts[i].box.top() + textShift[i] >= below)
                nearest = qMin(nearest, p.texts[i].box.top() + textShift[i]);
        for (qsizetype i = 0; i < p.lines.size(); ++i) {
            const double y = qMin(p.lines[i].line.y1(), p.lines[i].line.y2()) + lineShift[i];
            if (y >= below)
                nearest = qMin(nearest, y);
        }
        for (qsizetype i = 0; i < p.barcodes.size(); ++i)
            if (p.barcodes[i].box.top() + barShift[i] >= below)
                nearest = qMin(nearest, p.barcodes[i].box.top() + barShift[i]);
        const double free = qMax(0.0, nearest - bottom);
        // The lines the box was drawn for, a little short of the pitch or not.
        const int drawnFor = qMax(1, int(std::floor(c.height / pitch + 0.1)));
        const double need = lines > drawnFor ? qMax(0.0, lines * pitch - c.height) : 0.0;
        int shownLines = lines;
        if (block->grows && !fixedCell) {
            const double push = qMax(0.0, need - free);
            if (push > 0) {
                for (qsizetype i = 0; i < p.texts.size(); ++i)
                    if (int(i) != block->item && p.texts[i].box.top() + textShift[i] >= below)
                        textShift[i] += push;
                for (qsizetype i = 0; i < p.lines.size(); ++i)
                    if (qMin(p.lines[i].line.y1(), p.lines[i].line.y2()) + lineShift[i] >= below)
                        lineShift[i] += push;
                for (qsizetype i = 0; i < p.barcodes.size(); ++i)
                    if (p.barcodes[i].box.top() + barShift[i] >= below)
                        barShift[i] += push;
            }
            shown[block->item] = c.height + need;
        } else {
            // A block that does not grow (or one in a label cell) shows what its box and the
            // free space under it hold.
            const double room = c.height + (block->grows ? free : 0.0);
            shownLines = qMin(lines, qMax(1, int(std::floor(room / pitch + 0.1))));
            shown[block->item] = qMax<double>(c.height, shownLines * pitch);
            if (shownLines < lines) {
                t.clipped = true;
                t.needed = t.textHeight;
                t.room = room;
            }
        }
    }

    // Every item at its place; the section holds what grew or moved.
    for (qsizetype i = 0; i < p.texts.size(); ++i) {
        ReportTextItem& t = p.texts[i];
        t.box.translate(0, textShift[i]);
        t.origin.ry() += textShift[i];
        t.box.setHeight(shown[i]);
        const Piece& piece = pieces[i];
        double clipTop = t.box.top(), clipBottom = t.box.bottom();
        if (t.layout && t.layout->lineCount() > 0) {
            // The face's own line may stand out of its pitch; the lines shown show whole.
            const QTextLine first = t.layout->lineAt(0);
            clipTop = qMin(clipTop, t.box.top() + first.y());
            if (!(piece.block || piece.wrapped) || (piece.grows && !t.clipped))
                clipBottom = qMax(clipBottom, t.box.top() + t.layout->lineAt(t.layout->lineCount() - 1).y() +
                                                  t.layout->lineAt(t.layout->lineCount() - 1).height());
        }
        t.clip = QRectF(QPointF(piece.roomLeft, clipTop), QPointF(piece.roomRight, clipBottom));
        if (piece.grows && !fixedCell)
            height = qMax(height, t.box.bottom());
        else if (textShift[i] > 0)
            height = qMax(height, t.box.bottom());
    }
    for (qsizetype i = 0; i < p.lines.size(); ++i)
        if (lineShift[i] > 0) {
            p.lines[i].line.translate(0, lineShift[i]);
            height = qMax(height, qMax(p.lines[i].line.y1(), p.lines[i].line.y2()));
        }
    for (qsizetype i = 0; i < p.barcodes.size(); ++i)
        if (barShift[i] > 0) {
            p.barcodes[i].box.translate(0, barShift[i]);
            height = qMax(height, p.barcodes[i].box.bottom());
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
        t.origin += offset;
        t.clip = clipOf(placed.texts.at(i).clip);
        t.paintClipped = t.clipped || !cut.isNull();
        if (t.layout && !cut.isNull() && t.clip.bottom() < t.box.top() + t.textHeight - kTolerance &&
            !t.clipped) {
            // Cut where its section runs past the page's end.
            t.clipped = true;
            t.needed = t.textHeight;
            t.room = qMax(0.0, t.clip.bottom() - t.box.top());
        }
        if (t.layout && (t.clipped || t.stretch < 1))
            m_doc.fits.append(
                {int(m_doc.pages.size()) - 1, t.name, t.text, t.stretch, t.clipped, t.needed, t.room});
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

double ReportLayout::EmptyPageRoom() const {
    double room = m_bodyBottom - m_setup.topMargin - m_headerHeight;
    if (m_inGroup && m_groupHeader.repeatOnEachPage && m_lastGroupHeader)
        room -= m_lastGroupHeader->height;
    return room;
}

ReportLayout::Placed ReportLayout::Part(const Placed& p, double from, double to) {
    const bool last = to >= p.height - kTolerance;
    auto within = [&](double top) { return top >= from - kTolerance && (last || top < to - kTolerance); };
    Placed part;
    part.section = p.section;
    part.width = p.width;
    part.blank = p.blank;
    double bottom = to;
    for (qsizetype i = 0; i < p.texts.size(); ++i) {
        const ReportTextItem& t = p.texts.at(i);
        ReportTextItem put = t;
        if (Flows(t)) {
            int first = -1, count = 0;
            for (int n = 0; n < t.layout->lineCount(); ++n)
                if (within(t.origin.y() + LineSlot(t, n).top)) {
                    first = first < 0 ? n : first;
                    ++count;
                }
            if (count == 0)
                continue;
            if (count < t.layout->lineCount())
                put = SliceLines(t, first, count);
        } else if (!within(t.box.top())) {
            continue;
        }
        bottom = qMax(bottom, put.box.bottom());
        put.box.translate(0, -from);
        put.origin.ry() -= from;
        if (!put.clip.isNull())
            put.clip.translate(0, -from);
        part.texts.append(put);
        part.countFormats.append(p.countFormats.at(i));
    }
    for (const ReportLineItem& l : p.lines) {
        const double top = qMin(l.line.y1(), l.line.y2()), foot = qMax(l.line.y1(), l.line.y2());
        ReportLineItem put = l;
        if (foot - top <= kTolerance) {
            if (!within(top))
                continue;
        } else if (top < to && foot > from) {
            // A rule down the section is drawn on every part it runs through.
            put.clip = QRectF(-1e6, from, 2e6, to - from);
        } else {
            continue;
        }
        put.line.translate(0, -from);
        if (!put.clip.isNull())
            put.clip.translate(0, -from);
        part.lines.append(put);
    }
    for (const ReportBarcodeItem& b : p.barcodes) {
        if (!within(b.box.top()))
            continue;
        ReportBarcodeItem put = b;
        bottom = qMax(bottom, put.box.bottom());
        put.box.translate(0, -from);
        part.barcodes.append(put);
    }
    part.height = (last ? p.height : bottom) - from;
    return part;
}

void ReportLayout::PutFlowing(const Placed& p) {
    const std::vector<Span> spans = Spans(p);
    double from = 0;
    for (;;) {
        const double room = m_bodyBottom - m_cursor;
        if (p.height - from <= room + kTolerance) {
            Put(from > 0 ? Part(p, from, p.height) : p, m_setup.leftMargin, m_cursor, m_bodyBottom);
            m_cursor += p.height - from;
            return;
        }
        if (!m_pageHasBody && ContentBottom(spans, from) - from <= room + kTolerance) {
            // All it prints fits: only its blank foot would run past the body, and is left off.
            Placed rest = Part(p, from, p.height);
            rest.height = qMax(0.0, room);
            Put(rest, m_setup.leftMargin, m_cursor, m_bodyBottom);
            m_cursor = m_bodyBottom;
            return;
        }
        double cut = BreakAt(spans, from, from + room);
        bool takesSome = false; // a stretch of it ends above the cut
        for (const Span& s : spans)
            takesSome = takesSome || (s.top >= from - kTolerance && s.top < cut - kTolerance);
        if (!takesSome) {
            if (m_pageHasBody) {
                NewPage();
                CaptureHeader();
                continue;
            }
            // Not even its next line fits an empty page: that line prints on its own, cut where
            // the page ends, and the rest goes on after it.
            cut = from + qMax(0.0, room);
            double next = p.height;
            for (const Span& s : spans)
                if (s.top >= from - kTolerance && s.top < next)
                    next = s.top, cut = qMax(from + qMax(0.0, room), s.bottom);
            if (cut <= from + kTolerance)
                cut = p.height;
        }
        if (ContentBottom(spans, cut) <= cut + kTolerance) {
            // Nothing prints below the cut: the rest stays on this page, cut at its end.
            Put(Part(p, from, p.height), m_setup.leftMargin, m_cursor, m_bodyBottom);
            m_cursor = m_bodyBottom;
            return;
        }
        Put(Part(p, from, cut), m_setup.leftMargin, m_cursor, m_bodyBottom);
        m_pageHasBody = true;
        NewPage();
        CaptureHeader();
        from = cut;
    }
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
    CaptureHeader();
    if (m_cursor + p.height > m_bodyBottom && m_pageHasBody &&
        ContentBottom(Spans(p), 0) <= EmptyPageRoom() + kTolerance) {
        NewPage();
        CaptureHeader();
    }
    PutFlowing(p);
    m_pageHasBody = true;
    m_breakPending = p.breakAfter;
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
    CaptureHeader();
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
