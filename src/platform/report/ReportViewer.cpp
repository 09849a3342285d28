/*
 * Shows a run's pages under a tool bar and lets the user page, zoom, print and save them as PDF.
 * Tool clicks and paging keys end in ShowPage or SetZoom, which clamp the wanted value, store it
 * and call UpdateState. That method brings the page text, the enabled tools, the zoom box and the
 * size of the painted page in line with m_doc, m_page and m_zoom. PageView holds no copy of these
 * and reads them from the viewer at each paint. Tools are looked up by the Id in their action's
 * data, so inserting a tool may shift positions freely.
 */
#include "platform/report/ReportViewer.h"

#include "platform/report/ReportPdf.h"
#include "platform/report/ReportPrinter.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Must stay ascending: the zoom tools in OwnToolClicked take the first step above or the last step
// below the current zoom.
const int kZoomSteps[] = {25, 50, 75, 80, 100, 125, 150, 200, 300};
constexpr int kPaperGap = 12; // pixels of grey around the paper
} // namespace

// The shown page, painted from the run's page at the viewer's zoom.
class ReportViewer::PageView : public QWidget {
public:
    explicit PageView(ReportViewer* viewer) : QWidget(viewer), m_viewer(viewer) {
        setObjectName(QStringLiteral("PageView"));
    }
    // At 75 % this is 0.75 / 15 = 0.05, so paper 12000 twips wide takes 600 pixels.
    double Scale() const { return m_viewer->m_zoom / 100.0 / 15.0; } // pixels per twip
    QSize PaperPixels() const {
        if (!m_viewer->m_hasDocument)
            return {};
        const QSizeF t = m_viewer->m_doc.PaperTwips();
        return QSize(qCeil(t.width() * Scale()), qCeil(t.height() * Scale()));
    }
    // Without a document PaperPixels() is QSize's default of -1 x -1, which makes the hint 23 x 23
    // and still a valid size.
    QSize sizeHint() const override { return PaperPixels() + QSize(2 * kPaperGap, 2 * kPaperGap); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
        if (!m_viewer->m_hasDocument)
            return;
        const QSize paper = PaperPixels();
        // At the size UpdateState sets, the horizontal offset comes to kPaperGap as well; in a
        // wider widget the paper stays centred.
        const QPoint origin((width() - paper.width()) / 2, kPaperGap);
        // The shadow goes first, so the white paper covers all of it but a 3 pixel edge at the
        // right and bottom.
        p.fillRect(QRect(origin + QPoint(3, 3), paper), QColor(0x40, 0x40, 0x40));
        p.fillRect(QRect(origin, paper), Qt::white);
        // Translate before scale: origin is in pixels and would shrink with the scale the other
        // way round. After both, PaintPage draws in twips.
        p.translate(origin);
        p.scale(Scale(), Scale());
        m_viewer->m_doc.PaintPage(p, m_viewer->m_page);
    }

private:
    ReportViewer* m_viewer;
};

ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ReportViewer"));
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbViewer"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(m_toolBar);

    // The order in which the items are added gives the positions that InsertTool and HideTool
    // count by.
    AddOwnTool(ToolPrint, QStringLiteral("&Print..."), QStringLiteral("document-print"));
    AddOwnTool(ToolZoomOut, QStringLiteral("ย่อ"), QStringLiteral("zoom-out"));
    AddOwnTool(ToolZoomIn, QStringLiteral("ขยาย"), QStringLiteral("zoom-in"));
    m_zoomBox = new QComboBox(m_toolBar);
    m_zoomBox->setObjectName(QStringLiteral("cmbZoom"));
    // Without focus here and on the scroll area, a click in either leaves the keyboard with the
    // viewer, whose keyPressEvent does the paging.
    m_zoomBox->setFocusPolicy(Qt::NoFocus);
    for (int z : kZoomSteps)
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(z), z);
    QAction* zoomBox = m_toolBar->addWidget(m_zoomBox);
    zoomBox->setData(int(ToolZoomBox));
    zoomBox->setText(QStringLiteral("ขนาด"));
    // activated comes from the user's choice only, so UpdateState can move the box without calling
    // SetZoom again.
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        SetZoom(m_zoomBox->itemData(index).toInt());
        Q_EMIT ToolClick(ToolZoomBox, QStringLiteral("ขนาด"), false);
    });
    m_toolBar->addSeparator()->setData(0);
    AddOwnTool(ToolFirstPage, QStringLiteral("หน้าแรก"), QStringLiteral("go-first"));
    AddOwnTool(ToolPreviousPage, QStringLiteral("หน้าก่อน"), QStringLiteral("go-previous"));
    m_pageBox = new QLabel(m_toolBar);
    m_pageBox->setObjectName(QStringLiteral("lblPage"));
    m_pageBox->setContentsMargins(6, 0, 6, 0);
    QAction* pageBox = m_toolBar->addWidget(m_pageBox);
    pageBox->setData(int(ToolPageBox));
    AddOwnTool(ToolNextPage, QStringLiteral("หน้าถัดไป"), QStringLiteral("go-next"));
    AddOwnTool(ToolLastPage, QStringLiteral("หน้าสุดท้าย"), QStringLiteral("go-last"));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPages"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_view = new PageView(this);
    m_scroll->setWidget(m_view);
    layout->addWidget(m_scroll, 1);
    // Has to come last: it uses the tools, both boxes and m_view without checking for null.
    UpdateState();
}

ReportViewer::~ReportViewer() = default;

QAction* ReportViewer::AddOwnTool(int id, const QString& caption, const QString& iconName) {
    QAction* a = m_toolBar->addAction(QIcon::fromTheme(iconName), caption);
    a->setData(id);
    a->setObjectName(QStringLiteral("tool%1").arg(id));
    connect(a, &QAction::triggered, this, [this, a] { OwnToolClicked(a); });
    return a;
}

void ReportViewer::OwnToolClicked(QAction* action) {
    const int id = action->data().toInt();
    bool printed = false;
    switch (id) {
    case ToolPrint:
        printed = Print(true);
        break;
    case ToolZoomOut:
    case ToolZoomIn: {
        int next = m_zoom;
        if (id == ToolZoomIn) {
            // The first larger step wins: 80 gives 100, and so does an odd zoom of 90. From 300 up
            // nothing is larger and the zoom stays.
            for (int z : kZoomSteps)
                if (z > m_zoom) {
                    next = z;
                    break;
                }
        } else {
            // Runs on to the last smaller step, so 90 gives 80. At 25 or less nothing is smaller
            // and the zoom stays.
            for (int z : kZoomSteps)
                if (z < m_zoom)
                    next = z;
        }
        SetZoom(next);
        break;
    }
    case ToolFirstPage:
        ShowPage(1);
        break;
    case ToolPreviousPage:
        // May ask for page 0, or below for one past the last; ShowPage clamps both.
        ShowPage(CurrentPage() - 1);
        break;
    case ToolNextPage:
        ShowPage(CurrentPage() + 1);
        break;
    case ToolLastPage:
        ShowPage(PageCount());
        break;
    default:
        break;
    }
    Q_EMIT ToolClick(id, action->text(), printed);
}

void ReportViewer::SetDocument(const ReportDocument& doc) {
    m_doc = doc;
    m_hasDocument = true;
    m_page = 0;
    UpdateState();
}

// The zoom is kept for the next document. With m_hasDocument false PageCount() is 0, so
// UpdateState empties the page text and disables printing and paging.
void ReportViewer::Clear() {
    m_doc = ReportDocument{};
    m_hasDocument = false;
    m_page = 0;
    UpdateState();
}

void ReportViewer::ShowPage(int page) {
    // From the caller's count from 1 to m_page's count from 0: page 9 of 5 gives qBound(0, 8, 4) =
    // 4, the fifth page. Without pages the inner qMax keeps the upper bound at 0.
    m_page = qBound(0, page - 1, qMax(0, PageCount() - 1));
    UpdateState();
    m_scroll->verticalScrollBar()->setValue(0);
}

void ReportViewer::SetZoom(int percent) {
    // The range is wider than the steps in the box; UpdateState adds an entry for a value that is
    // not among them.
    m_zoom = qBound(10, percent, 400);
    UpdateState();
}

// To be called after every change to the document, the page or the zoom; nothing else refreshes
// the controls.
void ReportViewer::UpdateState() {
    const int count = PageCount();
    m_pageBox->setText(count > 0 ? QStringLiteral("%1 / %2").arg(m_page + 1).arg(count) : QString());
    // Tool() is used unchecked here, so these five actions must stay in the tool bar. HideTool
    // only makes an action invisible and so does no harm.
    Tool(ToolPrint)->setEnabled(count > 0);
    Tool(ToolFirstPage)->setEnabled(m_page > 0);
    Tool(ToolPreviousPage)->setEnabled(m_page > 0);
    Tool(ToolNextPage)->setEnabled(m_page + 1 < count);
    Tool(ToolLastPage)->setEnabled(m_page + 1 < count);
    const int index = m_zoomBox->findData(m_zoom);
    // A zoom such as 110 gets its own entry at the end, index 9 after the nine steps, and is found
    // there next time instead of being added twice.
    if (index < 0) {
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(m_zoom), m_zoom);
        m_zoomBox->setCurrentIndex(m_zoomBox->count() - 1);
    } else {
        m_zoomBox->setCurrentIndex(index);
    }
    // The scroll area is not set to resize its widget, so the size given here decides how far it
    // scrolls.
    m_view->resize(m_view->sizeHint().expandedTo(QSize(1, 1)));
    // Turning to a page on equal paper changes no size, so the repaint has to be asked for.
    m_view->update();
}

void ReportViewer::InsertTool(int position, const QString& caption, const QIcon& icon, int id) {
    const QList<QAction*> actions = m_toolBar->actions();
    auto* a = new QAction(icon, caption, m_toolBar);
    a->setData(id);
    a->setObjectName(QStringLiteral("tool%1").arg(id));
    connect(a, &QAction::triggered, this,
            [this, a] { Q_EMIT ToolClick(a->data().toInt(), a->text(), false); });
    // A null "before" action makes insertAction append. Position 5 in the untouched bar lands
    // before the first-page tool and moves it and all after it up by one, which later positions
    // must allow for.
    m_toolBar->insertAction(position >= 0 && position < actions.size() ? actions.at(position) : nullptr, a);
}

void ReportViewer::HideTool(int position) {
    const QList<QAction*> actions = m_toolBar->actions();
    // A hidden action stays in actions(), so the other positions do not move.
    if (position >= 0 && position < actions.size())
        actions.at(position)->setVisible(false);
}

// The first match from the left wins, so a window's tool needs an Id that no own tool has.
QAction* ReportViewer::Tool(int id) const {
    for (QAction* a : m_toolBar->actions())
        if (!a->isSeparator() && a->data().toInt() == id)
            return a;
    return nullptr;
}

bool ReportViewer::Print(bool withDialog) {
    if (PageCount() == 0)
        return false;
    QString printer;
    switch (ReportPrinter::Print(m_doc, withDialog, this, &printer)) {
    case ReportPrinter::Result::Printed:
        return true;
    case ReportPrinter::Result::Cancelled:
        return false;
    case ReportPrinter::Result::NoPrinter:
        MessageBox::Show(QStringLiteral("ไม่พบเครื่องพิมพ์ กรุณาตรวจสอบการติดตั้งเครื่องพิมพ์."),
                         QStringLiteral("รายงานสถานะ"), MsgIcon::Warning);
        return false;
    case ReportPrinter::Result::PaperRefused: {
        // Told before anything prints: a job on the printer's own paper would land cut or turned.
        const QSizeF cm = m_doc.PaperTwips() * 2.54 / 1440.0;
        // Twips x 2.54 / 1440 gives centimetres: a width of 11906 twips is shown as 21.0.
        MessageBox::Show(QStringLiteral("เครื่องพิมพ์ ") + printer + QStringLiteral(" ไม่รับกระดาษขนาด ") +
                             QString::number(cm.width(), 'f', 1) + QStringLiteral(" x ") +
                             QString::number(cm.height(), 'f', 1) +
                             QStringLiteral(" ซม. ของงานนี้ จึงยังไม่ได้พิมพ์. กรุณาเลือกเครื่องพิมพ์ที่รับกระดาษขนาดนี้."),
                         QStringLiteral("รายงานสถานะ"), MsgIcon::Warning);
        return false;
    }
    case ReportPrinter::Result::Failed:
        MessageBox::Show(QStringLiteral("ไม่สามารถพิมพ์ไปยังเครื่องพิมพ์ ") + printer + QStringLiteral(" ได้."),
                         QStringLiteral("รายงานความผิดพลาด"), MsgIcon::Critical);
        return false;
    }
    // Reached only by a value outside the cases above, each of which returns.
    return false;
}

bool ReportViewer::ExportPdf(const QString& path) {
    return m_hasDocument && ReportPdf::Save(m_doc, path);
}

bool ReportViewer::SavePdfAs(const QString& title, const QString& dir, const QString& filter) {
    if (!m_hasDocument)
        return false;
    QString path = FileDialog::GetSaveFileName(this, title, dir, filter, QStringLiteral("pdf"), false);
    if (path.trimmed().isEmpty())
        return false;
    // Added before the check for an existing file, so that the question is about the name really
    // written: "list" is tested as "list.pdf".
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".pdf");
    if (QFileInfo::exists(path) &&
        !MessageBox::Confirm(QStringLiteral("มีไฟล์ ") + path + QStringLiteral(" อยู่แล้ว ต้องการบันทึกทับหรือไม่?"),
                             QStringLiteral("รายงานสถานะ")))
        return false;
    return ExportPdf(path);
}

void ReportViewer::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_PageDown:
        ShowPage(CurrentPage() + 1);
        return;
    case Qt::Key_PageUp:
        ShowPage(CurrentPage() - 1);
        return;
    case Qt::Key_Home:
        ShowPage(1);
        return;
    case Qt::Key_End:
        ShowPage(PageCount());
        return;
    default:
        // The base class ignores keys it has no use for, which passes them on to the parent
        // window.
        QWidget::keyPressEvent(e);
    }
}
