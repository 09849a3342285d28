#pragma once

// The cash drawer behind the receipt printer. The drawer-kick command (ESC p 0 25 250) goes to
// a device path kept in the registry store (for example /dev/usb/lp0); without a device
// nothing is sent and the program goes on.

#include <QByteArray>
#include <QString>
#include <functional>

class CashDrawer {
public:
    // Where the device path is kept in the registry store.
    static QString StoreRoot() { return QStringLiteral("HKEY_CURRENT_USER"); }
    static QString StoreKey() { return QStringLiteral("Software\\Velmora\\CashDrawer"); }
    static QString StoreName() { return QStringLiteral("Device"); }

    // The bytes that open the drawer.
    static QByteArray KickBytes();

    // True when a device is configured and can be written to.
    static bool OpenUSBcr();
    // Sends the kick bytes to the device; nothing when none is configured or it cannot be
    // written. True when the bytes were written.
    static bool DrawerOpen();

    // The device path in use: the one set for this process, else the stored one.
    static QString DevicePath();
    // Sets the device for this process (an empty text means no device).
    static void SetDevicePath(const QString& path);
    // Goes back to the stored device path.
    static void ResetDevicePath();

    // Tests: called with "OpenUSBcr" or "DrawerOpen" at every call (the device is still
    // written when one is configured). An empty function stops recording.
    static void SetRecorder(std::function<void(QString)> recorder);
};
