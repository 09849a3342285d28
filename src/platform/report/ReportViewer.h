#pragma once

// The report viewer: a run's pages on screen, for a window (embedded) or a dialog.
//
//   auto* viewer = new ReportViewer(this);          // objectName it after the window's control
//   viewer->InsertTool(5, QStringLiteral("บันทึกไฟล์ PDF"), icon, 5);
//   connect(viewer, &ReportViewer::ToolClick, this, &frmX::OnToolClick);
//   viewer->SetDocument(layout.Run());              // shows page 1
//   viewer->SetZoom(75);
//
// Zoom is in percent, 100 % being 15 twips a pixel. The tool bar holds the viewer's own tools,
// at these positions (Ids in brackets, none is 4 or 5, which the windows give their own tools):
//   0 "&Print..." (1)   1 zoom out (2)   2 zoom in (3)   3 the zoom box (6)   4 a separator (0)
//   5 first page (7)    6 previous page (8)   7 the page box "n / m" (9)   8 next page (10)
//   9 last page (11)
// InsertTool puts a window's tool before the item at a position (at the end past the last);
// HideTool hides the item at a position. Every click on a tool is reported by ToolClick with its
// Id and caption; an own tool's click comes after the tool has acted, with printed telling
// whether the print tool's pages went to a printer. PageUp, PageDown, Home and End page through.
// A window's keys (F7, Esc) are the window's: the viewer handles none of them.

#include "platform/report/ReportDocument.h"

#include <QIcon>
#include <QWidget>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QToolBar;

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    enum OwnTool {
        ToolPrint = 1,
        ToolZoomOut = 2,
        ToolZoomIn = 3,
        ToolZoomBox = 6,
        ToolFirstPage = 7,
        ToolPreviousPage = 8,
        ToolPageBox = 9,
        ToolNextPage = 10,
        ToolLastPage = 11,
    };

    explicit ReportViewer(QWidget* parent = nullptr);
    ~ReportViewer() override;

    void SetDocument(const ReportDocument& doc);
    void Clear();
    bool HasDocument() const { return m_hasDocument; }
    const ReportDocument& Document() const { return m_doc; }

    int PageCount() const { return m_hasDocument ? m_doc.PageCount() : 0; }
    int CurrentPage() const { return m_page + 1; } // from 1
    void ShowPage(int page);                       // from 1; clamped to the pages there are
    void SetZoom(int percent);
    int Zoom() const { return m_zoom; }

    void InsertTool(int position, const QString& caption, const QIcon& icon, int id);
    void HideTool(int position);
    QAction* Tool(int id) const;
    QToolBar* ToolBar() const { return m_toolBar; }

    // Sends the shown pages to a printer, through the print dialog or straight to the default
    // printer. True when they went to a printer; no printer, a printer that takes no paper of
    // the pages' size (before anything prints) and a refused job are reported in a message box,
    // a cancelled dialog silently. Without pages nothing happens.
    bool Print(bool withDialog);
    // Writes the shown pages to path; a failure is reported and an existing file kept.
    bool ExportPdf(const QString& path);
    // Asks for a file in the save dialog (title, folder, filter), asks before replacing an
    // existing file, adds ".pdf" to a name without an extension, and writes the shown pages.
    // Cancel or an empty name writes nothing. True when a file was written.
    bool SavePdfAs(const QString& title, const QString& dir, const QString& filter);

Q_SIGNALS:
    void ToolClick(int id, const QString& caption, bool printed);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    class PageView;
    QAction* AddOwnTool(int id, const QString& caption, const QString& iconName);
    void OwnToolClicked(QAction* action);
    void UpdateState();

    ReportDocument m_doc;
    bool m_hasDocument = false;
    int m_page = 0;
    int m_zoom = 100;
    QToolBar* m_toolBar = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QLabel* m_pageBox = nullptr;
    QScrollArea* m_scroll = nullptr;
    PageView* m_view = nullptr;
};
