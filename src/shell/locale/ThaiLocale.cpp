#include "shell/locale/ThaiLocale.h"

#include "platform/system/ProgramFolder.h"
#include "platform/system/RegistryStore.h"
#include "platform/system/SystemLocale.h"

#include <QLocale>

namespace {
bool g_dateSettingsForced = false;

// Scratch values of RegWriteMachineString, handed on to RegWriteValue.
struct RegScratch {
    QString root;
    QString subKey;
    int valueType = 0;
    QString valueName;
    QString valueData;
};
RegScratch g_scratch;
} // namespace

void RegWriteValue(const QString& root, const QString& subKey, int valueType, const QString& valueName,
                   const QString& value) {
    // Only strings are ever written; any other type would be stored wrongly, so it is skipped.
    if (valueType != REG_SZ_TYPE)
        return;
    RegistryStore::Write(root, subKey, valueName, value);
}

void RegWriteMachineString(const QString& subKey, const QString& valueName, const QString& value) {
    g_scratch = {HKEY_LOCAL_MACHINE_ROOT, subKey, REG_SZ_TYPE, valueName, value};
    if (value.isEmpty())
        return;
    RegWriteValue(g_scratch.root, g_scratch.subKey, g_scratch.valueType, g_scratch.valueName,
                  g_scratch.valueData);
}

QString RunAsAdministratorValueName() {
    return ProgramFolder() + QStringLiteral("\\Velmora.exe");
}

void MarkRunAsAdministrator() {
    RegWriteValue(HKEY_CURRENT_USER_ROOT, AppCompatLayersKey, REG_SZ_TYPE, RunAsAdministratorValueName(),
                  RunAsAdminData);
}

bool SystemLocaleIsThai() {
    if (SystemLocale().language() == QLocale::Thai)
        return true;
    // The machine's locale is never changed here: once the offer has written the Thai language
    // values, the switch is made for this program and the offer is not shown at every start.
    return RegistryStore::Read(HKEY_LOCAL_MACHINE_ROOT, NlsLanguageKey, QStringLiteral("Default"))
               .toString() == ThaiLanguageId;
}

void WriteThaiLanguageValues() {
    RegWriteMachineString(NlsLanguageKey, QStringLiteral("Default"), ThaiLanguageId);
    RegWriteMachineString(NlsCodePageKey, QStringLiteral("ACP"), ThaiCodePage);
}

void ForceThaiDateSettings() {
    // The screens format through ThaiDate, which never consults the machine's locale, so the
    // Buddhist-era formats are in force already; the values are kept where Windows would hold
    // them for the user's locale so they can be checked.
    RegistryStore::Write(HKEY_CURRENT_USER_ROOT, InternationalKey, QStringLiteral("iCalendarType"),
                         ThaiCalendarType);
    RegistryStore::Write(HKEY_CURRENT_USER_ROOT, InternationalKey, QStringLiteral("sShortDate"),
                         ThaiShortDateFormat);
    RegistryStore::Write(HKEY_CURRENT_USER_ROOT, InternationalKey, QStringLiteral("sLongDate"),
                         ThaiLongDateFormat);
    g_dateSettingsForced = true;
}

bool ThaiDateSettingsForced() {
    return g_dateSettingsForced;
}
