// Velmora: the counter program of a Thai postal agency and bill-payment point.

#include "shell/main/frmMain.h"
#include "shell/common/gOpenDB.h"
#include "platform/system/Memory.h"
#include "platform/ui/ModalWindows.h"

#include <QApplication>
#include <QFont>

// Each subsystem registers its windows by class name; the main window's commands name them.
#include "records/RegisterRecordsForms.h"
#include "counter/RegisterCounterForms.h"
#include "rates/RegisterRatesForms.h"
#include "customers/RegisterCustomersForms.h"
#include "receipts/RegisterReceiptsForms.h"
#include "remittance/RegisterRemittanceForms.h"
#include "reports/RegisterReportsForms.h"
#include "admin/RegisterAdminForms.h"
#include "postcodes/RegisterPostcodesForms.h"

namespace {

// An error that no routine handled reaches the event loop: it is reported with its number and
// description and the program ends, instead of the process aborting without a word.
class VelmoraApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            EndOnUnhandledError();
            return true;
        }
    }
};

} // namespace

int main(int argc, char* argv[]) {
    KeepFreedMemoryForReuse();
    VelmoraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    // Thai text everywhere; fontconfig maps Tahoma to a Thai font (Loma).
    QApplication::setFont(QFont(QStringLiteral("Tahoma"), 10));
    // No dialog, message box or print window can be minimised out of sight of the clerk.
    ModalWindows::Install();

    RegisterShellForms();
    RegisterRecordsForms();
    RegisterCounterForms();
    RegisterRatesForms();
    RegisterCustomersForms();
    RegisterReceiptsForms();
    RegisterRemittanceForms();
    RegisterReportsForms();
    RegisterAdminForms();
    RegisterPostcodesForms();

    frmMain w;
    w.StartUp();
    return app.exec();
}
