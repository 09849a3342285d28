#pragma once

// The program expects a machine set up for Thai. What it would write into the Windows registry
// and the locale settings goes to the registry store of platform/system; nothing here reaches
// the operating system. The program's own Buddhist-era date formats (ThaiDate) are what every
// screen shows, so the forced settings are recorded for reference, not needed to display dates.

#include <QString>

// Registry roots and the value type the program writes.
inline const QString HKEY_CURRENT_USER_ROOT = QStringLiteral("HKEY_CURRENT_USER");
inline const QString HKEY_LOCAL_MACHINE_ROOT = QStringLiteral("HKEY_LOCAL_MACHINE");
constexpr int REG_SZ_TYPE = 1;

// The run-as-administrator compatibility value.
inline const QString AppCompatLayersKey =
    QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers");
inline const QString RunAsAdminData = QStringLiteral("~ RUNASADMIN");
// The Thai language and code-page values of the language switch (keys with their trailing
// backslash, as the program writes them).
inline const QString NlsLanguageKey = QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Nls\\Language\\");
inline const QString NlsCodePageKey = QStringLiteral("SYSTEM\\CurrentControlSet\\Control\\Nls\\CodePage\\");
inline const QString ThaiLanguageId = QStringLiteral("041E");
inline const QString ThaiCodePage = QStringLiteral("874");
// Where the forced date settings are recorded, and their values.
inline const QString InternationalKey = QStringLiteral("Control Panel\\International");
inline const QString ThaiCalendarType = QStringLiteral("7");
inline const QString ThaiShortDateFormat = QStringLiteral("dd/MM/yy");
inline const QString ThaiLongDateFormat = QStringLiteral("dd MMMM yyyy");
// The Thai locale id.
constexpr int ThaiLocaleId = 1054;

// Stores value under valueName of subKey below root (creating the key on the way). Only the
// string type is stored; failures are silent.
void RegWriteValue(const QString& root, const QString& subKey, int valueType, const QString& valueName,
                   const QString& value);
// RegWriteValue under HKEY_LOCAL_MACHINE as a string; an empty value writes nothing.
void RegWriteMachineString(const QString& subKey, const QString& valueName, const QString& value);

// The compatibility value's name: the program folder followed by "\Velmora.exe", whatever the
// running file is called.
QString RunAsAdministratorValueName();
// Writes the run-as-administrator value (every start).
void MarkRunAsAdministrator();
// Same as MarkRunAsAdministrator, under the main window's name for it.
inline void RunAsAdministrator() {
    MarkRunAsAdministrator();
}

// True when the machine's locale is Thai (SystemLocale(), which tests may override).
bool SystemLocaleIsThai();

// Writes the Thai language and code-page values (both buttons of the language offer).
void WriteThaiLanguageValues();

// Puts the Thai Buddhist-era calendar and the short and long date formats in force and records
// the three values, in that order, in the registry store. Once per start after the log-in.
void ForceThaiDateSettings();
inline void ApplyThaiDateSettings() {
    ForceThaiDateSettings();
}
// True once ForceThaiDateSettings has run in this process.
bool ThaiDateSettingsForced();
