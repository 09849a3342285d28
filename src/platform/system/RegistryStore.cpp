/*
 * Keeps registry-like values in an INI file. Each call opens its own QSettings on FilePath(),
 * enters the group GroupPath makes of root and key, and works on the encoded value name. Nothing
 * is held between calls but the file path in g_file, so a redirected store takes effect at the
 * next call.
 */
#include "platform/system/RegistryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace {
QString g_file;

QString DefaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Velmora/Registry.ini");
}

// QSettings reads '/' and '\' in a key as level separators; a value name must stay one key.
QString EncodeName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        // The percent sign is encoded too, so that decoding is exact: a name holding "%2F" is kept
        // as "%252F" and comes back as "%2F".
        if (c == QLatin1Char('%'))
            out += QStringLiteral("%25");
        else if (c == QLatin1Char('/'))
            out += QStringLiteral("%2F");
        else if (c == QLatin1Char('\\'))
            out += QStringLiteral("%5C");
        else
            out += c;
    }
    return out;
}

QString DecodeName(const QString& encoded) {
    QString out;
    out.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        // Only the three codes EncodeName writes are decoded; any other percent sign, or one
        // without two characters after it, is kept as it stands.
        if (encoded[i] == QLatin1Char('%') && i + 2 < encoded.size()) {
            const QString hex = encoded.mid(i + 1, 2).toUpper();
            if (hex == QLatin1String("25") || hex == QLatin1String("2F") || hex == QLatin1String("5C")) {
                out += QChar(hex.toUShort(nullptr, 16));
                i += 2;
                continue;
            }
        }
        out += encoded[i];
    }
    return out;
}

// Root and key levels joined by '/', empty levels dropped; each level is encoded like a name so
// that a slash inside a level cannot split it.
QString GroupPath(const QString& root, const QString& key) {
    // Root "HKEY_CURRENT_USER" with key "Software\\\\A\\" gives "HKEY_CURRENT_USER/Software/A",
    // the doubled and trailing backslashes leaving no empty level.
    QStringList levels{EncodeName(root)};
    for (const QString& level : key.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        levels << EncodeName(level);
    return levels.join(QLatin1Char('/'));
}

// Reading never creates the file or its folder; writing creates both.
std::unique_ptr<QSettings> Open(bool forWrite = false) {
    const QString path = RegistryStore::FilePath();
    if (forWrite)
        QDir().mkpath(QFileInfo(path).absolutePath());
    return std::make_unique<QSettings>(path, QSettings::IniFormat);
}
} // namespace

void RegistryStore::Write(const QString& root, const QString& key, const QString& name,
                          const QVariant& value) {
    auto s = Open(true);
    s->beginGroup(GroupPath(root, key));
    s->setValue(EncodeName(name), value);
    s->endGroup();
    // Brings the change to the file before returning, where the QSettings of the next call will
    // look for it.
    s->sync();
}

QVariant RegistryStore::Read(const QString& root, const QString& key, const QString& name,
                             const QVariant& defaultValue) {
    auto s = Open();
    s->beginGroup(GroupPath(root, key));
    return s->value(EncodeName(name), defaultValue);
}

bool RegistryStore::Contains(const QString& root, const QString& key, const QString& name) {
    auto s = Open();
    s->beginGroup(GroupPath(root, key));
    return s->contains(EncodeName(name));
}

void RegistryStore::Remove(const QString& root, const QString& key, const QString& name) {
    auto s = Open(true);
    s->beginGroup(GroupPath(root, key));
    s->remove(EncodeName(name));
    s->endGroup();
    s->sync();
}

QStringList RegistryStore::ValueNames(const QString& root, const QString& key) {
    auto s = Open();
    s->beginGroup(GroupPath(root, key));
    QStringList names;
    // childKeys() lists the group's own values without those of deeper levels, in encoded form.
    for (const QString& k : s->childKeys())
        names << DecodeName(k);
    return names;
}

void RegistryStore::SetFile(const QString& iniPath) {
    g_file = iniPath;
}

QString RegistryStore::FilePath() {
    return g_file.isEmpty() ? DefaultFile() : g_file;
}
