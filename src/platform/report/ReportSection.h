#pragma once

#include "platform/report/ReportControl.h"

#include <QString>
#include <deque>

enum class SectionKind { PageHeader, GroupHeader, Detail, GroupFooter, PageFooter };
enum class ColumnDirection { AcrossThenDown, DownThenAcross };

// One band of a layout with its controls. Height is in twips and may change in any hook: a
// section of height 0 (or not visible) prints nothing and takes no room.
class ReportSection {
public:
    ReportSection(SectionKind kind, QString name) : m_kind(kind), m_name(std::move(name)) {}
    ReportSection(const ReportSection&) = delete;
    ReportSection& operator=(const ReportSection&) = delete;

    SectionKind Kind() const { return m_kind; }
    const QString& Name() const { return m_name; }

    int height = 0;
    bool visible = true;

    // Detail only: the band runs in columns of equal width across the body, columnSpacing twips
    // apart, filled across then down (a label sheet) or down then across.
    int columns = 1;
    int columnSpacing = 0;
    ColumnDirection columnDirection = ColumnDirection::AcrossThenDown;
    // Detail only: set in the Detail hook to take this row's room (or label cell) and print
    // nothing in it, so a sheet of labels can start at any free cell. The engine clears it
    // before every Detail hook.
    bool printBlank = false;

    // GroupHeader only: printed again at the top of every page the group runs onto.
    bool repeatOnEachPage = false;

    // Adders; each returns the new control for further settings. Names are unique in a layout.
    ReportControl& AddLabel(const QString& name, int left, int top, int width, int height,
                            const ReportFont& font, Qt::Alignment align = Qt::AlignLeft,
                            const QString& text = {});
    ReportControl& AddTextBox(const QString& name, int left, int top, int width, int height,
                              const ReportFont& font, Qt::Alignment align = Qt::AlignLeft);
    ReportControl& AddLine(const QString& name, int x1, int y1, int x2, int y2,
                           LineStyle style = LineStyle::Solid, LineWeight weight = LineWeight::Thin);
    ReportControl& AddBarcode(const QString& name, int left, int top, int width, int height,
                              int symbology = BarcodeCode128B);
    ReportControl& AddPageBreak(const QString& name, int top = 0);
    ReportControl& AddPageNumber(const QString& name, int left, int top, int width, int height,
                                 const ReportFont& font, Qt::Alignment align = Qt::AlignLeft);
    ReportControl& AddPageCount(const QString& name, int left, int top, int width, int height,
                                const ReportFont& font, Qt::Alignment align = Qt::AlignLeft);

    ReportControl* Find(const QString& name);
    std::deque<ReportControl>& Controls() { return m_controls; }
    const std::deque<ReportControl>& Controls() const { return m_controls; }

private:
    ReportControl& Add(ControlKind kind, const QString& name, int left, int top, int width, int height);

    SectionKind m_kind;
    QString m_name;
    std::deque<ReportControl> m_controls; // a deque keeps references to controls valid
};
