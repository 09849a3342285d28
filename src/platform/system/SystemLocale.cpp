/*
 * Hands out the system locale unless an override is set; clearing it restores the system's.
 */
#include "platform/system/SystemLocale.h"

#include <optional>

namespace {
std::optional<QLocale> g_override;
}

QLocale SystemLocale() {
    return g_override ? *g_override : QLocale::system();
}

void SetSystemLocaleOverride(const QLocale& locale) {
    g_override = locale;
}

void ClearSystemLocaleOverride() {
    g_override.reset();
}
