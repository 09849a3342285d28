#pragma once

// Process-wide state shared by every window: the database connections, the logged-in user and
// the values one window hands to another. Read and assigned directly, on the UI thread only.

#include "platform/db/Connection.h"
#include "platform/ui/Currency.h"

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

// List, detail and picker hand-offs (each "writer -> reader").
// The opener of a detail dialog, just before showing it -> the dialog when it loads: true adds a
// record, false edits the one named by the keys below or by the opener's current grid row.
extern bool AddNewMode;
// A dialog after a successful save (through MarkDataSaved), openers before they open it -> the
// opener after the dialog closed.
extern bool DataSaved;
// Counts every successful save; each list window remembers the value it last loaded at and
// reloads once when it differs, so one window's reload cannot hide a save from another.
// MarkDataSaved and list deletes -> every list window on activation.
extern quint64 DataSavedCount;
// Customer list and picker -> customer dialog: the CustomerPK to edit.
extern int SelectedPK;
// Goods list and picker -> goods dialog: the ProductPK to edit.
extern int EditProductPK;
// Post-code list and search pop-up -> post-code dialog: the PostCodeID to edit or just picked.
extern int SelectedPostCodeID;
// A caller sets -1, the picker the chosen key (-1 when left without a choice) -> the caller.
// Also service-rate list -> service-rate dialog (ServiceDetailPK) and counter -> postal item
// dialog (item number of the line to correct).
extern int PickedPK;
// Caller of a picker -> the picker: "Customer", "Product", "ProductGroupName" or "UnitName".
extern QString PickMode;

// Counter, tender and receipt hand-offs.
// Counter when it loads or has saved a transaction -> postal item dialog, envelope, receipt.
extern int CurrentPaymentPK;
// Counter -> postal item dialog: the row of the postal grid being corrected.
extern int EditRowIndex;
// Tender dialog (true on F8/F9, false on cancel) -> counter's pay command.
extern bool PaymentAccepted;
// Tender dialog (true on F8, false on F9) -> counter's save.
extern bool PrintReceiptAfterSave;
// Tender dialog -> receipt layouts: the cash received.
extern Currency CashTendered;
// Tender dialog (always 0: its discount box is disabled) -> counter's save as TotalDiscount.
extern Currency DiscountTendered;
// Tender dialog -> nobody reads it: the amount still owed, 0 whenever the tender was accepted.
extern Currency AmountOutstanding;
// Receipt window, from the settings row for every receipt -> the receipt window and layouts.
extern bool AutoPrintReceipt;
extern QString ShopName;
extern QString ShopAddress;
extern QString ShopDistrictLine;
extern QString ShopPhoneLine;
extern QString ShopTaxNo;

// Report runs.
// Remittance list -> bill remittance slip: the ServiceKind choosing its title.
extern short ReportServiceCode;
// Remittance list -> the slips' group headers: the rows of the slip's query.
extern int ReportRecordCount;
// A window exporting a report (remittance list, post-code print) -> the report layouts, which
// export to it and clear it.
extern QString PdfExportFileName;

// Remittance list's view and print commands -> each new instance of the remittance list: the
// kinds last listed and shown as a slip, kept when the main window closes every window (log-out,
// compaction, relocation); its own close command sets both to 0.
extern int JobDailyViewKind;
extern int JobDailyPrintKind;

// Post-code pick and address-sticker run.
// Post-code print window -> post-code search pop-up.
extern QString PostCodeSearchCaller;
extern bool PickingStartCode;
// Post-code search pop-up -> post-code print window: the picked range.
extern int PickedStartPostCodeID;
extern int PickedEndPostCodeID;
extern QString PickedPostCode;
// Sticker window -> sticker layout: first label cell, last label, next carrier row, row count.
extern unsigned char StickerFirstLabel;
extern int StickerLastLabel;
extern int StickerCurrentRow;
extern short StickerRowCount;

// Marks a successful save: sets DataSaved and advances DataSavedCount.
void MarkDataSaved();

// Puts every variable back to its start value (tests start each case from a clean process state).
void ResetPublicVars();
