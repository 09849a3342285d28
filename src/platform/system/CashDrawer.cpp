/*
 * Opens the cash drawer by writing KickBytes() to the path DevicePath() gives at each call.
 * OpenUSBcr only tries to open the device, DrawerOpen also writes; both call the recorder first,
 * so it hears of failing calls too.
 */
#include "platform/system/CashDrawer.h"

#include "platform/system/RegistryStore.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {
// Unset means the stored path; set but empty means no device, even when one is stored.
std::optional<QString> g_device;
std::function<void(QString)> g_recorder;

void Record(const QString& call) {
    if (g_recorder)
        g_recorder(call);
}

// Only an existing device (or file) is written: a mistyped path must not create a file.
bool Writable(const QString& path) {
    return !path.isEmpty() && QFileInfo::exists(path) && !QFileInfo(path).isDir();
}
} // namespace

QByteArray CashDrawer::KickBytes() {
    static const char kick[] = {0x1B, 0x70, 0x00, 0x19, static_cast<char>(0xFA)};
    // The length is passed because the bytes include a zero, where a plain C string would end.
    return QByteArray(kick, sizeof kick);
}

bool CashDrawer::OpenUSBcr() {
    Record(QStringLiteral("OpenUSBcr"));
    const QString path = DevicePath();
    if (!Writable(path))
        return false;
    QFile device(path);
    return device.open(QIODevice::WriteOnly | QIODevice::Append);
}

bool CashDrawer::DrawerOpen() {
    Record(QStringLiteral("DrawerOpen"));
    const QString path = DevicePath();
    if (!Writable(path))
        return false;
    QFile device(path);
    // Unbuffered, so the count from write() tells what the device took, not what a buffer holds.
    if (!device.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const QByteArray bytes = KickBytes();
    return device.write(bytes) == bytes.size();
}

QString CashDrawer::DevicePath() {
    if (g_device)
        return *g_device;
    return RegistryStore::Read(StoreRoot(), StoreKey(), StoreName()).toString().trimmed();
}

void CashDrawer::SetDevicePath(const QString& path) {
    g_device = path;
}

void CashDrawer::ResetDevicePath() {
    g_device.reset();
}

void CashDrawer::SetRecorder(std::function<void(QString)> recorder) {
    g_recorder = std::move(recorder);
}
