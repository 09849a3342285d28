#pragma once

// Process-wide state shared by every window: the database connections, the logged-in user and
// the values one window hands to another. Read and assigned directly, on the UI thread only.

#include "platform/db/Connection.h"

#include <QDateTime>
#include <QString>
#include <memory>

// Database access
extern std::unique_ptr<Connection> MainConnection;
extern std::unique_ptr<Connection> PostCodeConnection;
extern Recordset SharedRecordset;
extern Recordset SharedRecordset2;
extern Recordset KeyRecordset;
extern QString SharedSQL;
extern QString SharedSQL2;
extern QString DataBasePath;

// Log-in state
extern int CurrentUserPK;
extern QString CurrentUserID;
extern QString CurrentUserName;
// Never a clear password: the stored hash of the logged-in user's password.
extern QString CurrentUserPassword;
extern bool CurrentUserAdmin;
extern QDateTime LoginTime;
extern int CurrentLogPK;
extern bool ProgramEnding;

// List, detail and picker hand-offs
extern bool AddNewMode;
extern bool DataSaved;
// Counts every successful save; each list window remembers the value it last loaded at and
// reloads once when it differs, so one window's reload cannot hide a save from another.
extern quint64 DataSavedCount;
extern int SelectedPK;
extern int EditProductPK;
extern int SelectedPostCodeID;
extern int PickedPK;
extern QString PickMode;

// Counter, tender and receipt
extern int CurrentPaymentPK;
extern int EditRowIndex;
extern bool PaymentAccepted;
extern bool PrintReceiptAfterSave;
extern double CashTendered;
extern double DiscountTendered;
extern double AmountOutstanding;
extern bool AutoPrintReceipt;
extern QString ShopName;
extern QString ShopAddress;
extern QString ShopDistrictLine;
extern QString ShopPhoneLine;
extern QString ShopTaxNo;

// Report runs
extern short ReportServiceCode;
extern int ReportRecordCount;
extern QString PdfExportFileName;

// Post-code pick and address-sticker run
extern QString PostCodeSearchCaller;
extern bool PickingStartCode;
extern int PickedStartPostCodeID;
extern int PickedEndPostCodeID;
extern QString PickedPostCode;
extern unsigned char StickerFirstLabel;
extern int StickerLastLabel;
extern int StickerCurrentRow;
extern short StickerRowCount;

// Marks a successful save: sets DataSaved and advances DataSavedCount.
void MarkDataSaved();

// Puts every variable back to its start value (tests start each case from a clean process state).
void ResetPublicVars();
