#pragma once

// The machine's locale as the program sees it. Reading only: the program never changes the
// operating system's locale. Tests stand in another one.

#include <QLocale>

QLocale SystemLocale();
// Tests: the locale SystemLocale() returns from now on.
void SetSystemLocaleOverride(const QLocale& locale);
void ClearSystemLocaleOverride();
