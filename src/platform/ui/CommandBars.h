#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QStatusBar;
class QToolBar;
class QWidget;

// One command of a bar: its id, caption, icon name (a freedesktop theme name) and tool tip
// (empty = the caption). beginGroup puts a separator before it.
struct CommandDef {
    int id;
    QString caption;
    QString icon;
    QString toolTip;
    bool beginGroup = false;
    // The command closes windows (its own, or all of them): the prelude treats the open edits as
    // a close does.
    bool closes = false;
};

// Every action made here carries its id in QAction::data() and the objectName "cmd<id>"; its
// trigger calls execute(id). The actions are children of owner, so FindCommand finds them.
// A tool bar or tab bar of a QMainWindow owner is added to its top area; any other owner places
// the returned bar in its own layout.
QToolBar* BuildToolBar(QWidget* owner, const QString& objectName, const QList<CommandDef>& defs,
                       std::function<void(int)> execute);
// A strip of big buttons (32 x 32 icons, caption under the icon), the tab bar of a main window.
QToolBar* BuildTabBar(QWidget* owner, const QString& objectName, const QString& title,
                      const QList<CommandDef>& defs, std::function<void(int)> execute);
QMenu* BuildMenu(QWidget* owner, const QString& title, const QList<CommandDef>& defs,
                 std::function<void(int)> execute);
// A drop-down menu of a menu bar: id and caption of the menu itself, then its entries.
struct MenuDef {
    int id;
    QString caption;
    QList<CommandDef> entries;
};
QMenuBar* BuildMenuBar(QMainWindow* window, const QList<MenuDef>& menus, std::function<void(int)> execute);

// A status bar with a first stretching text pane (objectName "paneText") followed by the
// keyboard indicator panes "CAPS", "NUM", "SCRL" when indicators is set.
QStatusBar* BuildStatusBar(QMainWindow* window, const QString& text, bool indicators = true);
void SetStatusText(QMainWindow* window, const QString& text);

// What runs before every command of the bars, on the command's window (its top-level widget):
// the grid layer ends the open edits there, so a command always sees the edited values; closing
// is set for a command that closes windows (CommandDef::closes).
void SetCommandPrelude(std::function<void(QWidget* window, bool closing)> prelude);
// Runs the prelude on root's window (what a window's own key commands call first).
void RunCommandPrelude(QWidget* root, bool closing = false);

QAction* FindCommand(QWidget* owner, int id);
// Triggers the command as a click would; false when owner has no such command.
bool TriggerCommand(QWidget* owner, int id);

// The theme icon of that name, or our own icon drawn in code when there is no theme or the theme
// lacks the name, so every command has a visible icon.
QIcon CommandIcon(const QString& name);
