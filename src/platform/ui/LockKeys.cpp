/*
 * Turns the X server's named keyboard indicators into lock states, unless a replacement reader has
 * been set, which then gives the whole answer.
 */
#include "platform/ui/LockKeys.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

namespace {

std::function<LockKeyStates()>& Reader() {
    static std::function<LockKeyStates()> reader;
    return reader;
}

bool IndicatorOn(Display* display, const char* name) {
    // With True the lookup creates no atom, so a name the server has never interned counts as off.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == None)
        return false;
    Bool on = False;
    if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return false;
    return on == True;
}

} // namespace

LockKeyStates ReadLockKeyStates() {
    if (Reader())
        return Reader()();
    LockKeyStates s;
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = app ? app->display() : nullptr;
    if (!display)
        return s;
    // Set as soon as a display exists: an indicator that cannot be read is then reported off, not
    // unknown.
    s.known = true;
    s.caps = IndicatorOn(display, "Caps Lock");
    s.num = IndicatorOn(display, "Num Lock");
    s.scroll = IndicatorOn(display, "Scroll Lock");
    return s;
}

void SetLockKeyReader(std::function<LockKeyStates()> reader) {
    Reader() = std::move(reader);
}
