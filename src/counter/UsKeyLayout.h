#pragma once

#include <QChar>
#include <QtGlobal>

// The character a key gives on the US English layout, from the key's native scan code (the X
// and Wayland key code: the Linux input code plus 8), with Shift held or not. A null QChar for
// keys that type no character there. Lets a code box take codes whatever layout is active: a
// key typed under a Thai layout counts as the Latin character printed beside it.
QChar UsLayoutChar(quint32 nativeScanCode, bool shift);
