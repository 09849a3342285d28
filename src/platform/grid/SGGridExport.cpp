/*
 * Writes the grid to an .xlsx file with libxlsxwriter and completes typed file names with that
 * extension. ExportToXlsx picks the columns that are not hidden, opens the workbook and hands it
 * to an XlsxWriter, which makes the formats and writes a heading row and then the rows below it. A
 * grouped grid is written by walking the model's node tree, a flat one by counting through its
 * rows. ExportToXlsx keeps the row counter, and the writer writes where it is told.
 */
#include "platform/grid/SGGrid.h"

#include "platform/grid/SGGridModel.h"
#include "platform/grid/SGGridValues.h"
#include "platform/grid/SGGridView.h"

#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

namespace {

// Packs a colour as 0xRRGGBB and drops its alpha: red 255, green 128, blue 0 becomes 0xFF8000.
lxw_color_t Rgb(const QColor& c) {
    return lxw_color_t((c.red() << 16) | (c.green() << 8) | c.blue());
}

// One .xlsx export: the formats are made once per workbook.
class XlsxWriter {
public:
    // The sheet may come back null, which the caller has to test through Sheet() before it writes
    // anything; making the formats does not need the sheet. The sheet and the formats belong to
    // the workbook and are gone once it is closed.
    XlsxWriter(lxw_workbook* wb, const SGGridModel& model) : m_wb(wb), m_model(model) {
        m_sheet = workbook_add_worksheet(wb, "Sheet1");
        m_heading = workbook_add_format(wb);
        format_set_bold(m_heading);
        m_money = workbook_add_format(wb);
        format_set_num_format(m_money, "#,##0.00");
        m_integer = workbook_add_format(wb);
        format_set_num_format(m_integer, "0");
        m_groupHeader = GroupFormat(SGStylePart::GroupHeader, true);
        // Footers pass false here and get their bold below, but only when the style leaves bold
        // unset: that test is on the optional, not on its value, so a style that says "not bold"
        // is respected.
        m_groupFooter = GroupFormat(SGStylePart::GroupFooter, false);
        if (!model.styles[int(SGStylePart::GroupFooter)].bold)
            format_set_bold(m_groupFooter);
        if (model.styles[int(SGStylePart::GroupFooter)].align == SGAlign::Default)
            format_set_align(m_groupFooter, LXW_ALIGN_RIGHT);
    }

    lxw_worksheet* Sheet() const { return m_sheet; }

    // The sheet column is the position in the list, not the grid's column number, so hidden
    // columns leave no gap: grid columns 1 and 3 land in sheet columns 0 and 1.
    void Heading(lxw_row_t row, const QList<int>& cols) {
        for (int i = 0; i < cols.size(); ++i) {
            const SGColumn* c = m_model.Column(cols[i]);
            worksheet_write_string(m_sheet, row, lxw_col_t(i), c->caption.toUtf8().constData(), m_heading);
        }
    }

    void Widths(const QList<int>& cols, const std::function<int(int)>& pixels) {
        for (int i = 0; i < cols.size(); ++i) {
            // Excel measures widths in characters of about 7 pixels.
            const double chars = std::max(1.0, pixels(cols[i]) / 7.0);
            // 70 pixels give 10 characters; a width of 0 is lifted to 1.
            worksheet_set_column(m_sheet, lxw_col_t(i), lxw_col_t(i), chars, nullptr);
        }
    }

    // row is the 0-based sheet row, dataRow the model's 1-based row. Amounts and checks are
    // written as typed cells and go on to the next column; whatever leaves the switch by a break,
    // such as a money cell without an amount, is written as its display text.
    void Data(lxw_row_t row, int dataRow, const QList<int>& cols) {
        for (int i = 0; i < cols.size(); ++i) {
            const int col = cols[i];
            const SGColumn* c = m_model.Column(col);
            const QVariant v = m_model.Value(col, dataRow);
            const lxw_col_t x = lxw_col_t(i);
            switch (c->format) {
            case SGColumnFormat::Money:
            case SGColumnFormat::Integer: {
                const auto amount = SGValues::AmountOf(v);
                if (amount) {
                    worksheet_write_number(m_sheet, row, x, double(*amount) / Currency::Scale,
                                           c->format == SGColumnFormat::Money ? m_money : m_integer);
                    continue;
                }
                break;
            }
            case SGColumnFormat::Check:
                worksheet_write_boolean(m_sheet, row, x, m_model.Text(col, dataRow) == QLatin1String("True"),
                                        nullptr);
                continue;
            default:
                break;
            }
            const QString text = m_model.Text(col, dataRow);
            if (!text.isEmpty())
                worksheet_write_string(m_sheet, row, x, text.toUtf8().constData(), nullptr);
        }
    }

    void GroupRow(lxw_row_t row, const QString& text, bool header, int width) {
        lxw_format* f = header ? m_groupHeader : m_groupFooter;
        const QByteArray utf8 = text.toUtf8();
        // The library refuses to merge a single cell, so a lone column gets a plain string.
        if (width > 1)
            worksheet_merge_range(m_sheet, row, 0, row, lxw_col_t(width - 1), utf8.constData(), f);
        else
            worksheet_write_string(m_sheet, row, 0, utf8.constData(), f);
    }

private:
    lxw_format* GroupFormat(SGStylePart part, bool bold) {
        const SGStyle& st = m_model.styles[int(part)];
        lxw_format* f = workbook_add_format(m_wb);
        if (st.bold.value_or(bold))
            format_set_bold(f);
        if (st.foreColor.isValid())
            format_set_font_color(f, Rgb(st.foreColor));
        if (st.backColor.isValid()) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, Rgb(st.backColor));
        }
        if (st.accentColor.isValid()) {
            format_set_bottom(f, LXW_BORDER_THIN);
            format_set_bottom_color(f, Rgb(st.accentColor));
        }
        switch (st.align) {
        case SGAlign::Left:
            format_set_align(f, LXW_ALIGN_LEFT);
            break;
        case SGAlign::Center:
            format_set_align(f, LXW_ALIGN_CENTER);
            break;
        case SGAlign::Right:
            format_set_align(f, LXW_ALIGN_RIGHT);
            break;
        case SGAlign::Default:
            break;
        }
        return f;
    }

    lxw_workbook* m_wb;
    const SGGridModel& m_model;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_heading = nullptr;
    lxw_format* m_money = nullptr;
    lxw_format* m_integer = nullptr;
    lxw_format* m_groupHeader = nullptr;
    lxw_format* m_groupFooter = nullptr;
};

// Visits each node before its children and leaves out n itself, so the root gets no row in the
// sheet.
void WalkNodes(const SGNode* n, const std::function<void(const SGNode*)>& f) {
    for (const SGNode* c : n->children) {
        f(c);
        WalkNodes(c, f);
    }
}

} // namespace

bool SGGrid::ExportToXlsx(const QString& path, QString* error) const {
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("No file name."));
    QList<int> cols;
    for (int c = 1; c <= m_model->ColumnCount(); ++c)
        if (!m_model->Column(c)->hidden)
            cols.append(c);

    const QByteArray fileName = QFile::encodeName(path);
    lxw_workbook* wb = workbook_new(fileName.constData());
    if (!wb)
        return fail(QStringLiteral("Cannot create the workbook."));
    XlsxWriter w(wb, *m_model);
    if (!w.Sheet()) {
        workbook_close(wb);
        return fail(QStringLiteral("Cannot create the worksheet."));
    }
    w.Widths(cols, [this](int col) { return m_view->columnWidth(col); });
    w.Heading(0, cols);
    worksheet_freeze_panes(w.Sheet(), 1, 0);

    lxw_row_t row = 1;
    const int width = int(cols.size());
    if (const SGNode* root = m_model->Root()) {
        // The walk follows the model's tree, not the view, so the rows of collapsed groups are
        // exported as well.
        WalkNodes(root, [&](const SGNode* n) {
            if (n->kind == SGNode::Data) {
                // Nodes count data rows from 0, Data counts them from 1.
                w.Data(row++, n->dataRow + 1, cols);
            } else {
                const QString text = m_model->GroupRowText(m_model->IndexOfNode(n, 0));
                w.GroupRow(row++, text, n->kind == SGNode::Header, width);
            }
        });
    } else {
        for (int r = 1; r <= m_model->RowCount(); ++r)
            w.Data(row++, r, cols);
    }
    // Closing writes the file and frees the workbook whether or not the writing works, so a path
    // that cannot be written shows up here, and w must not be used afterwards.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR)
        return fail(QString::fromUtf8(lxw_strerror(err)));
    return true;
}

// A blank name comes back as it is, and so does one that ends in .xlsx in any letter case,
// provided something stands before the suffix: "a.XLSX" is kept.
QString ForceXlsxSuffix(const QString& name) {
    if (name.trimmed().isEmpty())
        return name;
    if (name.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive) &&
        QFileInfo(name).completeBaseName().size() > 0)
        return name;
    // Whatever follows a dot is part of the typed name ("rates 27.12.69"): the extension is
    // added after it, never put in its place. Trailing dots go, as the file system drops them.
    QString base = name;
    // "report.." becomes "report.xlsx".
    while (base.endsWith(QLatin1Char('.')))
        base.chop(1);
    return base + QStringLiteral(".xlsx");
}
