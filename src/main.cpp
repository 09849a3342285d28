// Velmora: the counter program of a Thai postal agency and bill-payment point.

#include "shell/frmMain.h"
#include "shell/gOpenDB.h"

#include <QApplication>
#include <QFont>

// Each subsystem built into the program registers its windows by class name; the main window's
// commands name them. A subsystem that is not built leaves its commands doing nothing.
#if defined(VELMORA_HAVE_RECORDS)
#include "records/RegisterRecordsForms.h"
#endif
#if defined(VELMORA_HAVE_COUNTER) && __has_include("counter/RegisterCounterForms.h")
#include "counter/RegisterCounterForms.h"
#define VEL_REGISTER_COUNTER RegisterCounterForms();
#endif
#if defined(VELMORA_HAVE_RATES) && __has_include("rates/RegisterRatesForms.h")
#include "rates/RegisterRatesForms.h"
#define VEL_REGISTER_RATES RegisterRatesForms();
#endif
#if defined(VELMORA_HAVE_CUSTOMERS) && __has_include("customers/RegisterCustomersForms.h")
#include "customers/RegisterCustomersForms.h"
#define VEL_REGISTER_CUSTOMERS RegisterCustomersForms();
#endif
#if defined(VELMORA_HAVE_RECEIPTS) && __has_include("receipts/RegisterReceiptsForms.h")
#include "receipts/RegisterReceiptsForms.h"
#define VEL_REGISTER_RECEIPTS RegisterReceiptsForms();
#endif
#if defined(VELMORA_HAVE_REMITTANCE) && __has_include("remittance/RegisterRemittanceForms.h")
#include "remittance/RegisterRemittanceForms.h"
#define VEL_REGISTER_REMITTANCE RegisterRemittanceForms();
#endif
#if defined(VELMORA_HAVE_REPORTS) && __has_include("reports/RegisterReportsForms.h")
#include "reports/RegisterReportsForms.h"
#define VEL_REGISTER_REPORTS RegisterReportsForms();
#endif
#if defined(VELMORA_HAVE_ADMIN) && __has_include("admin/RegisterAdminForms.h")
#include "admin/RegisterAdminForms.h"
#define VEL_REGISTER_ADMIN RegisterAdminForms();
#endif
#if defined(VELMORA_HAVE_POSTCODES) && __has_include("postcodes/RegisterPostcodesForms.h")
#include "postcodes/RegisterPostcodesForms.h"
#define VEL_REGISTER_POSTCODES RegisterPostcodesForms();
#endif

#ifndef VEL_REGISTER_COUNTER
#define VEL_REGISTER_COUNTER
#endif
#ifndef VEL_REGISTER_RATES
#define VEL_REGISTER_RATES
#endif
#ifndef VEL_REGISTER_CUSTOMERS
#define VEL_REGISTER_CUSTOMERS
#endif
#ifndef VEL_REGISTER_RECEIPTS
#define VEL_REGISTER_RECEIPTS
#endif
#ifndef VEL_REGISTER_REMITTANCE
#define VEL_REGISTER_REMITTANCE
#endif
#ifndef VEL_REGISTER_REPORTS
#define VEL_REGISTER_REPORTS
#endif
#ifndef VEL_REGISTER_ADMIN
#define VEL_REGISTER_ADMIN
#endif
#ifndef VEL_REGISTER_POSTCODES
#define VEL_REGISTER_POSTCODES
#endif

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
    VelmoraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    // Thai text everywhere; fontconfig maps Tahoma to a Thai font (Loma).
    QApplication::setFont(QFont(QStringLiteral("Tahoma"), 10));

    RegisterShellForms();
#if defined(VELMORA_HAVE_RECORDS)
    RegisterRecordsForms();
#endif
    VEL_REGISTER_COUNTER
    VEL_REGISTER_RATES
    VEL_REGISTER_CUSTOMERS
    VEL_REGISTER_RECEIPTS
    VEL_REGISTER_REMITTANCE
    VEL_REGISTER_REPORTS
    VEL_REGISTER_ADMIN
    VEL_REGISTER_POSTCODES

    frmMain w;
    w.StartUp();
    return app.exec();
}
