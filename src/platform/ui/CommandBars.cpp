/*
 * Turns lists of CommandDef into tool bars, tab bars and menus, and builds the status bar. The
 * builders pass their list through AddAll to MakeAction, which creates one QAction per command and
 * connects it to run the shared prelude and then the caller's execute with the id. The object name
 * given there is what FindCommand and TriggerCommand search by later. Prelude and icon cache are
 * shared by the whole process, so a prelude set after the bars are built still applies to them.
 */
#include "platform/ui/CommandBars.h"

#include "platform/ui/LockKeys.h"

#include <QAction>
#include <QFont>
#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace {

// The one link between making an action and finding it again: id 7 becomes "cmd7" on both sides.
QString CommandName(int id) {
    return QStringLiteral("cmd%1").arg(id);
}

// Held in a function so that it is constructed on first use, whatever order static objects are
// initialised in.
std::function<void(QWidget*, bool)>& Prelude() {
    static std::function<void(QWidget*, bool)> prelude;
    return prelude;
}

QAction* MakeAction(QWidget* owner, const CommandDef& def, const std::function<void(int)>& execute) {
    auto* action = new QAction(CommandIcon(def.icon), def.caption, owner);
    action->setObjectName(CommandName(def.id));
    action->setData(def.id);
    action->setToolTip(def.toolTip.isEmpty() ? def.caption : def.toolTip);
    action->setStatusTip(action->toolTip());
    // Copied out because def refers into the caller's list, which may be gone by the time the
    // action is triggered.
    const int id = def.id;
    const bool closes = def.closes;
    // With an empty execute nothing is connected, so a trigger runs neither prelude nor command.
    if (execute)
        QObject::connect(action, &QAction::triggered, owner, [execute, id, owner, closes] {
            // Has to come before execute, which may read values that the prelude first has to
            // settle.
            RunCommandPrelude(owner, closes);
            execute(id);
        });
    return action;
}

} // namespace

void SetCommandPrelude(std::function<void(QWidget* window, bool closing)> prelude) {
    Prelude() = std::move(prelude);
}

// Widens root to its top-level window, so a command on an embedded bar still covers the whole
// window. Without a root or a prelude it does nothing.
void RunCommandPrelude(QWidget* root, bool closing) {
    if (root && Prelude())
        Prelude()(root->window(), closing);
}

namespace {

void AddAll(QWidget* bar, QWidget* owner, const QList<CommandDef>& defs,
            const std::function<void(int)>& execute) {
    bool first = true;
    for (const CommandDef& def : defs) {
        // A group starting at the very first entry gets no separator, as there is nothing above it
        // to divide.
        if (def.beginGroup && !first) {
            auto* separator = new QAction(owner);
            separator->setSeparator(true);
            bar->addAction(separator);
        }
        bar->addAction(MakeAction(owner, def, execute));
        first = false;
    }
}

// A colour of its own for each icon name, stable from run to run.
QColor ColourOf(const QString& name) {
    static const QColor palette[] = {QColor(0x1f, 0x6f, 0xb2), QColor(0x2e, 0x8b, 0x57),
                                     QColor(0xc0, 0x39, 0x2b), QColor(0xd3, 0x8b, 0x10),
                                     QColor(0x7d, 0x3c, 0x98), QColor(0x16, 0x8a, 0x8a),
                                     QColor(0x8e, 0x44, 0x2d), QColor(0x34, 0x49, 0x5e)};
    // A fixed hash, since qHash may be seeded differently in each process. Unsigned overflow
    // simply wraps. "ab" gives 97 * 31 + 98 = 3105, and 3105 % 8 = 1 picks the second colour; with
    // eight colours, different names can share one.
    uint h = 0;
    for (const QChar c : name)
        h = h * 31 + c.unicode();
    return palette[h % (sizeof(palette) / sizeof(palette[0]))];
}

// The glyph on the drawn icon: the first letter of the name's last word ("document-save" -> S),
// or a dot for an empty name.
QString GlyphOf(const QString& name) {
    const QStringList words = name.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QStringLiteral("•");
    const QString word = words.size() > 1 ? words.at(1) : words.first();
    return word.left(1).toUpper();
}

QPixmap DrawIcon(const QString& name, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = ColourOf(name);
    // The half-pixel inset keeps the one-pixel outline inside the pixmap: at size 16 the box runs
    // from 0.5 to 15.5 and its stroke from 0 to 16.
    const QRectF box(0.5, 0.5, size - 1.0, size - 1.0);
    QPainterPath path;
    path.addRoundedRect(box, size / 5.0, size / 5.0);
    QLinearGradient gradient(box.topLeft(), box.bottomLeft());
    gradient.setColorAt(0, colour.lighter(135));
    gradient.setColorAt(1, colour);
    p.fillPath(path, gradient);
    p.setPen(QPen(colour.darker(140), 1));
    p.drawPath(path);
    QFont font = p.font();
    font.setBold(true);
    // Three fifths of the icon in whole pixels: 9 for size 16, 28 for size 48.
    font.setPixelSize(qMax(8, size * 3 / 5));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, GlyphOf(name));
    return pixmap;
}

} // namespace

QIcon CommandIcon(const QString& name) {
    // Without a desktop session Qt names no icon theme; the free Adwaita theme is installed
    // with the program, so look there before drawing an icon of our own.
    static const bool themeChosen = [] {
        // "hicolor" is only the fallback theme of the icon theme standard, so it counts as having
        // no theme.
        if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    Q_UNUSED(themeChosen);
    // Each name is looked up in the theme once: every window opened builds its tool bar again
    // from the same few names.
    static QHash<QString, QIcon> icons;
    // Drawn icons are cached as well, so a name drawn once stays drawn even if a theme that has it
    // is chosen later. The cache has no locking and belongs to the GUI thread.
    auto it = icons.find(name);
    if (it == icons.end()) {
        QIcon icon;
        if (!name.isEmpty() && QIcon::hasThemeIcon(name)) {
            icon = QIcon::fromTheme(name);
        } else {
            // One pixmap for each common size lets QIcon pick a near match instead of scaling a
            // single drawing.
            for (int size : {16, 22, 24, 32, 48})
                icon.addPixmap(DrawIcon(name, size));
        }
        it = icons.insert(name, icon);
    }
    return it.value();
}

QToolBar* BuildToolBar(QWidget* owner, const QString& objectName, const QList<CommandDef>& defs,
                       std::function<void(int)> execute) {
    auto* bar = new QToolBar(owner);
    bar->setObjectName(objectName);
    bar->setWindowTitle(objectName);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->setIconSize(QSize(16, 16));
    AddAll(bar, owner, defs, execute);
    if (auto* window = qobject_cast<QMainWindow*>(owner))
        window->addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

QToolBar* BuildTabBar(QWidget* owner, const QString& objectName, const QString& title,
                      const QList<CommandDef>& defs, std::function<void(int)> execute) {
    auto* bar = new QToolBar(title, owner);
    bar->setObjectName(objectName);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(32, 32));
    bar->setMovable(false);
    QFont font = bar->font();
    font.setPointSize(10);
    bar->setFont(font);
    AddAll(bar, owner, defs, execute);
    if (auto* window = qobject_cast<QMainWindow*>(owner)) {
        // Starts a new row, so the strip sits below the tool bars added before it; build those
        // first.
        window->addToolBarBreak(Qt::TopToolBarArea);
        window->addToolBar(Qt::TopToolBarArea, bar);
    }
    return bar;
}

QMenu* BuildMenu(QWidget* owner, const QString& title, const QList<CommandDef>& defs,
                 std::function<void(int)> execute) {
    auto* menu = new QMenu(title, owner);
    AddAll(menu, owner, defs, execute);
    return menu;
}

QMenuBar* BuildMenuBar(QMainWindow* window, const QList<MenuDef>& menus, std::function<void(int)> execute) {
    QMenuBar* bar = window->menuBar();
    for (const MenuDef& def : menus) {
        // The window, not the menu, owns the entries' actions, so FindCommand on the window
        // reaches them.
        QMenu* menu = BuildMenu(window, def.caption, def.entries, execute);
        menu->setObjectName(QStringLiteral("menu%1").arg(def.id));
        // The drop-down itself carries its id but runs no command.
        menu->menuAction()->setData(def.id);
        // The separate prefix keeps a menu from being found as a command when both have the same
        // id.
        menu->menuAction()->setObjectName(QStringLiteral("menuAction%1").arg(def.id));
        bar->addMenu(menu);
    }
    return bar;
}

QStatusBar* BuildStatusBar(QMainWindow* window, const QString& text, bool indicators) {
    QStatusBar* bar = window->statusBar();
    QFont font = bar->font();
    font.setPointSize(9);
    bar->setFont(font);
    auto* pane = new QLabel(text, bar);
    pane->setObjectName(QStringLiteral("paneText"));
    // The stretch of 1 gives this pane the spare width.
    bar->addWidget(pane, 1);
    if (indicators) {
        // The lock-key indicators: lit while the key's lock is on, greyed while it is off or its
        // state cannot be read. Read again a few times a second, as the keys may be pressed in
        // any program.
        QList<QLabel*> panes;
        for (const char* name : {"CAPS", "NUM", "SCRL"}) {
            auto* indicator = new QLabel(QString::fromLatin1(name), bar);
            indicator->setObjectName(QStringLiteral("pane") + QString::fromLatin1(name));
            indicator->setAlignment(Qt::AlignCenter);
            // Each indicator measures the same text, so all three get the same minimum width.
            indicator->setMinimumWidth(indicator->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) +
                                       8);
            bar->addPermanentWidget(indicator);
            panes << indicator;
        }
        // Captures the list by value, as the lambda outlives this call. The indexes rely on the
        // order of the captions in the loop above.
        auto update = [panes] {
            const LockKeyStates s = ReadLockKeyStates();
            panes[0]->setEnabled(s.known && s.caps);
            panes[1]->setEnabled(s.known && s.num);
            panes[2]->setEnabled(s.known && s.scroll);
        };
        // Sets the right state at once instead of after the first 250 ms.
        update();
        // As a child of the bar, the timer ends together with the labels it updates.
        auto* timer = new QTimer(bar);
        timer->setObjectName(QStringLiteral("tmrLockKeys"));
        QObject::connect(timer, &QTimer::timeout, bar, update);
        timer->start(250);
    }
    bar->setVisible(true);
    return bar;
}

void SetStatusText(QMainWindow* window, const QString& text) {
    // A status bar without the text pane is left unchanged.
    if (auto* pane = window->statusBar()->findChild<QLabel*>(QStringLiteral("paneText")))
        pane->setText(text);
}

QAction* FindCommand(QWidget* owner, int id) {
    if (!owner)
        return nullptr;
    // Searches all descendants. If a tool bar and a menu under one owner both carry the id, two
    // actions share the name and only one is returned; disabling it leaves the other enabled.
    return owner->findChild<QAction*>(CommandName(id));
}

bool TriggerCommand(QWidget* owner, int id) {
    QAction* action = FindCommand(owner, id);
    // Checked here so that a disabled command reports false, since trigger() itself returns
    // nothing.
    if (!action || !action->isEnabled())
        return false;
    // The connected handler runs within this call, so prelude and command are done when true is
    // returned.
    action->trigger();
    return true;
}
