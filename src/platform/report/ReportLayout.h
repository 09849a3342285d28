#pragma once

// The banded report engine.
//
// HOW TO WRITE A LAYOUT
//
// A layout is a class derived from ReportLayout. Its constructor sets the paper and builds the
// five sections with their controls, in twips (1440 to the inch) from each section's top-left
// corner; the hooks fill the controls as the run goes. A layout object is run once: create a new
// one for every run (a preview again, F7, an export). (u"..."_s needs
// using namespace Qt::StringLiterals; QStringLiteral works as well.)
//
//   class arExample : public ReportLayout {
//   public:
//       arExample() {
//           PageSetup().paper = QPageSize(QPageSize::A4);      // or CustomPaper(w, h) in twips
//           PageSetup().orientation = QPageLayout::Portrait;
//           PageSetup().leftMargin = 300;  ... topMargin, rightMargin, bottomMargin
//           PageSetup().bodyWidth = 11190;                     // the width of every section
//           const ReportFont body{QStringLiteral("Tahoma"), 9};
//           PageHeader().height = 840;
//           PageHeader().AddLabel(u"lblHeader"_s, 135, 270, 10935, 300, {u"Tahoma"_s, 11.5, true},
//                                 Qt::AlignHCenter, u"title"_s);
//           Detail().height = 345;
//           Detail().AddTextBox(u"txtName"_s, 135, 20, 5000, 285, body);
//           GroupFooter().AddLine(u"Line1"_s, 135, 15, 11070, 15, LineStyle::Solid, LineWeight::Thick);
//           PageFooter().height = 855;
//           PageFooter().AddPageNumber(u"txtPageNo"_s, 720, 195, 825, 285, body, Qt::AlignHCenter);
//           PageFooter().AddPageCount(u"txtPageCount"_s, 2670, 195, 945, 285, body, Qt::AlignHCenter);
//       }
//   protected:
//       void FetchData(bool& eof) override { if (!eof) SetGroupValue(Field(u"Provider"_s)); }
//       void DetailFormat() override { Ctl(u"txtName"_s).text = FieldText(u"CustomerName"_s); }
//   };
//
//   arExample layout;
//   layout.SetRecordset(SharedRecordset);      // bound rows; leave it out for unbound rows
//   ReportDocument pages = layout.Run();       // then ReportViewer::SetDocument, ReportPdf, ReportPrinter
//
// Controls are found by name in any section with Ctl(name) (a name no control has throws
// std::out_of_range: a slip of the pen, not a run-time condition). Change their public members in
// Initialize and the Format hooks: text, visible, Move(left, top), font, height... Section heights
// may change in any hook too; a section of height 0 or not visible prints nothing, takes no room
// and does not count as the first section of its page. Labels and text boxes are alike;
// multiLine + canGrow make a box that breaks at CR LF, wraps Thai at word boundaries and makes
// its section taller as needed. Fonts name the shop's Windows faces ("Browallia New", "Tahoma");
// ReportFonts maps them to the installed Thai faces with their size factor and line spacing.
//
// FITTING TEXT is the engine's, never a layout's. A single line wider than its box is condensed
// (down to 70 %), and only beyond that cut at the box's own edge; with canGrow it wraps instead
// of being cut. Texts of one row keep 60 twips apart: where two would meet (boxes that overlap
// or abut, a signature rule beside an amount) they share the room, each condensed to its part;
// a right-aligned box that ends where a left-aligned one begins is set to meet ("1" "/3") and
// may touch. Give names and addresses canGrow: they print every line. Document().fits lists
// every text condensed or cut (name, width needed, room, stretch), so tests can ask.
//
// THE RUN, in order (the names are the hooks to override):
//   Initialize()                once, before anything else of the run;
//   PageHeaderFormat()          when each page begins;
//   FetchData(eof)              before each row, and once more when the rows are exhausted. Bound:
//                               eof comes in true when the recordset has no further row, and the
//                               new row is current. Unbound: eof comes in true; set it false to
//                               hand the engine one more row (keep your own row counter). Call
//                               SetGroupValue(v) here to break the group on v: a new group
//                               begins when v differs from the group's value. A layout that never
//                               calls it has one group, header before the first row and footer
//                               after the last;
//   GroupHeaderFormat()         when a group begins (the row fetched is its first row);
//   DetailFormat()              once per row, that row current;
//   GroupFooterFormat()         when a group ends: after the next group's first row has been
//                               fetched (or the final fetch that said eof), so a counter that
//                               counts FetchData calls is one ahead here;
//   PageFooterFormat()          when each page ends; PageNumber() is that page;
//   ReportEnd()                 after the last page; Document() holds the finished pages (for
//                               ExportPdfAtEnd).
// With no rows at all the run prints one page with its page header and page footer only.
//
// PAGES. Sections stack down from the top margin below the page header; the page footer stands at
// the bottom margin; nothing prints past either. The page header is formatted when its page
// begins but laid out with its controls' values as they stand once the page's first section that
// takes room has been formatted (a group header can set the page header's lines; an envelope's
// detail can set the sender in its page's header), before that section is placed: a header that
// grew moves the body down, and the section is measured against the room that is left. A section
// that does not fit starts the next page. One whose content no page could hold (a block of more
// lines than a page has room for) starts where it stands and continues on the next pages, broken
// between lines (never through one; a single line taller than a page is cut at the page's end).
// The blank foot of a section that stands first on its page is left off where it would run past
// the body's end (a grown envelope header leaves the addressee on its own envelope). A group
// header with repeatOnEachPage prints again at
// the top of each page its group runs onto. A PageBreak control that is enabled starts a new
// page before its section (top 0) or after it (top > 0). Page-count fields show the number of
// pages of the whole run.
//
// DETAIL COLUMNS. Detail().columns > 1 runs the rows in cells across (or down) the body; set
// Detail().printBlank in DetailFormat to leave a cell empty, e.g. to start a label sheet at its
// fifth cell.

#include "platform/db/Recordset.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPageSetup.h"
#include "platform/report/ReportSection.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class ReportLayout {
public:
    ReportLayout();
    virtual ~ReportLayout();
    ReportLayout(const ReportLayout&) = delete;
    ReportLayout& operator=(const ReportLayout&) = delete;

    ReportPageSetup& PageSetup() { return m_setup; }
    const ReportPageSetup& PageSetup() const { return m_setup; }
    ReportSection& PageHeader() { return m_pageHeader; }
    ReportSection& GroupHeader() { return m_groupHeader; }
    ReportSection& Detail() { return m_detail; }
    ReportSection& GroupFooter() { return m_groupFooter; }
    ReportSection& PageFooter() { return m_pageFooter; }

    // The control of that name in any section; throws std::out_of_range when there is none.
    ReportControl& Ctl(const QString& name);
    bool HasControl(const QString& name);

    // Bound rows, read in order. Fields by name on the current row; an unknown name throws DbError.
    void SetRecordset(const Recordset& rows);
    bool IsBound() const { return m_bound; }
    const Recordset& Rows() const { return m_rows; }
    QVariant Field(const QString& name) const { return m_rows.Value(name); }
    QString FieldText(const QString& name) const { return m_rows.Text(name); }

    // Runs the layout over its rows and returns the pages.
    ReportDocument Run();
    const ReportDocument& Document() const { return m_doc; }

protected:
    virtual void Initialize() {}
    virtual void FetchData(bool& eof) {}
    virtual void PageHeaderFormat() {}
    virtual void GroupHeaderFormat() {}
    virtual void DetailFormat() {}
    virtual void GroupFooterFormat() {}
    virtual void PageFooterFormat() {}
    virtual void ReportEnd() {}

    // In FetchData: the value the group breaks on.
    void SetGroupValue(const QVariant& value) { m_groupValue = value; }
    // During the run: the number of the page being built, from 1.
    int PageNumber() const { return int(m_doc.pages.size()); }
    // In ReportEnd: writes Document() to fileName when it is not empty, shows "ไม่สามารถบันทึกไฟล์ PDF
    // ได้: " with the path when that fails (any file already there is kept), and empties fileName
    // in either case.
    void ExportPdfAtEnd(QString& fileName);

private:
    struct Placed; // a section laid out, before it is put on a page
    bool Fetch(bool first);
    void BeginPage();
    void EndPage();
    void NewPage();
    Placed Layout(ReportSection& section, double width);
    void Put(const Placed& placed, double x, double y, double clipBottom);
    // Puts a section at the cursor; what runs past the body's end continues on the next pages.
    void PutFlowing(const Placed& placed);
    // The part of a laid-out section from one height to another, in its own coordinates from 0;
    // a block across either end keeps the lines that begin inside.
    static Placed Part(const Placed& placed, double from, double to);
    // The room an empty page gives a section below its header (and a repeated group header).
    double EmptyPageRoom() const;
    void PlaceBand(ReportSection& section);
    void PlaceDetail();
    void CaptureHeader();
    void ResetColumns();

    ReportPageSetup m_setup;
    ReportSection m_pageHeader{SectionKind::PageHeader, QStringLiteral("PageHeader")};
    ReportSection m_groupHeader{SectionKind::GroupHeader, QStringLiteral("GroupHeader1")};
    ReportSection m_detail{SectionKind::Detail, QStringLiteral("Detail")};
    ReportSection m_groupFooter{SectionKind::GroupFooter, QStringLiteral("GroupFooter1")};
    ReportSection m_pageFooter{SectionKind::PageFooter, QStringLiteral("PageFooter")};

    Recordset m_rows;
    bool m_bound = false;
    QVariant m_groupValue;

    // Run state
    ReportDocument m_doc;
    double m_cursor = 0;     // next free y on the page
    double m_bodyBottom = 0; // where the page footer begins
    double m_headerHeight = 0;
    bool m_pageHasBody = false;
    bool m_headerPending = false;
    bool m_inGroup = false;
    std::unique_ptr<Placed> m_lastGroupHeader;
    bool m_breakPending = false; // an enabled break at a section's foot: the next one starts a page
    struct PageCountField {
        int page;
        int text;
        QString format;
    };
    std::vector<PageCountField> m_pageCounts;
    const Placed* m_capturing = nullptr; // the page header being put on its page
    bool m_columnsActive = false;
    int m_column = 0;
    double m_bandTop = 0;
    double m_bandHeight = 0;
    double m_columnTop = 0;
};
