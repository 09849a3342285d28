#include "platform/ui/FocusChain.h"

#include "platform/ui/KeyFilters.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QWidget>

namespace {

// Tab's own step (QWidget::focusNextPrevChild, protected and virtual): a widget may keep it.
struct TabStep : QWidget {
    static bool Run(QWidget* w, bool next) { return (w->*&TabStep::focusNextPrevChild)(next); }
};

// The window or sub-window whose tab order the widget belongs to, as Tab climbs to it.
QWidget* ChainTop(QWidget* w) {
    while (w && !w->isWindow() && w->windowType() != Qt::SubWindow && w->parentWidget())
        w = w->parentWidget();
    return w;
}

bool Step(QWidget* from, bool next) {
    QWidget* top = ChainTop(from);
    if (!top)
        return false;
    QWidget* before = top->focusWidget();
    QWidget* start = before ? before : from;
    TabStep::Run(start, next);
    // The widget kept the step to itself (its sections, its cells): the window's chain moves on.
    if (top->focusWidget() == before && start != top)
        TabStep::Run(top, next);
    return top->focusWidget() != before;
}

class EntrySelection : public QObject {
public:
    explicit EntrySelection(QLineEdit* box) : QObject(box), m_box(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != m_box)
            return false;
        switch (e->type()) {
        case QEvent::FocusIn:
            SelectAllText(m_box);
            m_clicked = static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason;
            break;
        case QEvent::MouseButtonRelease:
            if (m_clicked && !m_box->hasSelectedText())
                SelectAllText(m_box);
            m_clicked = false;
            break;
        case QEvent::FocusOut:
            m_clicked = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QLineEdit* m_box;
    bool m_clicked = false; // the focus came with a click whose release is still to come
};

} // namespace

void SelectTextOnEntry(QLineEdit* box) {
    if (box)
        new EntrySelection(box);
}

bool FocusNextField(QWidget* from) {
    return Step(from, true);
}

bool FocusPreviousField(QWidget* from) {
    return Step(from, false);
}
