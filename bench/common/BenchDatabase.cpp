/*
 * Opens the file into the global MainConnection, then reads the latest DatePayment to set the
 * program's clock and user, so that all three are ready once it returns true.
 */
#include "BenchDatabase.h"

#include "platform/db/Connection.h"
#include "platform/system/Clock.h"
#include "shell/common/modPublicVar.h"

#include <cstdio>

bool OpenBenchDatabase(const QString& path, const char* tool) {
    try {
        MainConnection = std::make_unique<Connection>();
        MainConnection->Open(path);
    } catch (const DbError& e) {
        std::fprintf(stderr, "%s: %s\n", tool, qPrintable(e.Description));
        return false;
    }
    const QDate last = QDate::fromString(
        MainConnection->Scalar(QStringLiteral("SELECT MAX(DatePayment) FROM tbl_SV_Payment")).toString(),
        Qt::ISODate);
    // MAX over an empty table gives NULL, whose empty text parses to an invalid date.
    if (!last.isValid()) {
        std::fprintf(stderr, "%s: %s holds no transactions\n", tool, qPrintable(path));
        return false;
    }
    Clock::SetBusinessDate(last);
    CurrentUserPK = 1;
    return true;
}
