/*
 * Holds the single copy of the state that windows share and pass to one another, each variable
 * with its start value. Windows assign the variables directly; only recording a save and resetting
 * everything go through functions here. ResetPublicVars repeats the start values by hand, so a
 * variable added above must be added there too.
 */
#include "shell/common/modPublicVar.h"

std::unique_ptr<Connection> MainConnection;
std::unique_ptr<Connection> PostCodeConnection;
// Defined after the connections, so an exit that runs destructors destroys the recordsets first.
Recordset SharedRecordset;
Recordset SharedRecordset2;
Recordset KeyRecordset;
QString SharedSQL;
QString SharedSQL2;
QString DataBasePath;

int CurrentUserPK = 0;
QString CurrentUserID;
QString CurrentUserName;
QString CurrentUserPassword;
bool CurrentUserAdmin = false;
QDateTime LoginTime;
int CurrentLogPK = 0;
bool ProgramEnding = false;

bool AddNewMode = false;
bool DataSaved = false;
quint64 DataSavedCount = 0;
int SelectedPK = 0;
int EditProductPK = 0;
int SelectedPostCodeID = 0;
int PickedPK = 0;
QString PickMode;

int CurrentPaymentPK = 0;
int EditRowIndex = 0;
bool PaymentAccepted = false;
bool PrintReceiptAfterSave = false;
Currency CashTendered;
Currency DiscountTendered;
Currency AmountOutstanding;
bool AutoPrintReceipt = false;
QString ShopName;
QString ShopAddress;
QString ShopDistrictLine;
QString ShopPhoneLine;
QString ShopTaxNo;

short ReportServiceCode = 0;
int ReportRecordCount = 0;
QString PdfExportFileName;
int JobDailyViewKind = 0;
int JobDailyPrintKind = 0;

QString PostCodeSearchCaller;
bool PickingStartCode = false;
int PickedStartPostCodeID = 0;
int PickedEndPostCodeID = 0;
QString PickedPostCode;
unsigned char StickerFirstLabel = 0;
int StickerLastLabel = 0;
int StickerCurrentRow = 0;
short StickerRowCount = 0;

// The flag can be cleared by the next opener, while the count keeps rising: a list that loaded at
// 4 and finds 6 still knows to reload.
void MarkDataSaved() {
    DataSaved = true;
    ++DataSavedCount;
}

void ResetPublicVars() {
    // Destroys the Connection objects, so no pointer or reference to one may be kept across this
    // call.
    MainConnection.reset();
    PostCodeConnection.reset();
    SharedRecordset = SharedRecordset2 = KeyRecordset = Recordset();
    SharedSQL.clear();
    SharedSQL2.clear();
    DataBasePath.clear();
    CurrentUserPK = 0;
    CurrentUserID.clear();
    CurrentUserName.clear();
    CurrentUserPassword.clear();
    CurrentUserAdmin = false;
    LoginTime = QDateTime();
    CurrentLogPK = 0;
    ProgramEnding = false;
    AddNewMode = DataSaved = false;
    // Counting starts again, so a window that outlives the reset would compare its remembered
    // count with unrelated values.
    DataSavedCount = 0;
    SelectedPK = EditProductPK = SelectedPostCodeID = PickedPK = 0;
    PickMode.clear();
    CurrentPaymentPK = EditRowIndex = 0;
    PaymentAccepted = PrintReceiptAfterSave = AutoPrintReceipt = false;
    CashTendered = DiscountTendered = AmountOutstanding = Currency();
    ShopName.clear();
    ShopAddress.clear();
    ShopDistrictLine.clear();
    ShopPhoneLine.clear();
    ShopTaxNo.clear();
    ReportServiceCode = 0;
    ReportRecordCount = 0;
    PdfExportFileName.clear();
    JobDailyViewKind = JobDailyPrintKind = 0;
    PostCodeSearchCaller.clear();
    PickingStartCode = false;
    PickedStartPostCodeID = PickedEndPostCodeID = 0;
    PickedPostCode.clear();
    StickerFirstLabel = 0;
    StickerLastLabel = StickerCurrentRow = 0;
    StickerRowCount = 0;
}
