-- Velmora.mdb: every table of the main database in its current shape.
--
-- Conventions: integer keys are INTEGER PRIMARY KEY and are assigned by the program (last key + 1);
-- a key-0 row is a placeholder that lists leave out. Yes/No columns are INTEGER 0/1 (non-zero reads
-- as yes). Money is REAL baht rounded to two decimals. Code and name columns that the program
-- compares with "=" are COLLATE NOCASE. Transaction dates (DatePayment) are TEXT 'yyyy-MM-dd';
-- record stamps stay short-date / short-time text as the program writes them.
-- Foreign keys are not declared: the program keeps its own placeholder rows and joins by key.

-- ---------------------------------------------------------------- system

CREATE TABLE tbl_SM_System (
    SetupID         INTEGER PRIMARY KEY,
    CompanyName     TEXT COLLATE NOCASE DEFAULT '',
    Address         TEXT DEFAULT '',
    Amphur          TEXT DEFAULT '',
    ProvinceFK      INTEGER DEFAULT 0,
    PostCode        TEXT DEFAULT '',
    Telephone       TEXT DEFAULT '',
    Facsimile       TEXT DEFAULT '',
    TaxNo           TEXT DEFAULT '',
    CustomerPrefix  TEXT DEFAULT '',
    CustomerMinus   INTEGER DEFAULT 0,
    CustomerYear    INTEGER DEFAULT 0,
    CustomerLength  INTEGER DEFAULT 0,
    PaymentPrefix   TEXT DEFAULT '',
    PaymentMinus    INTEGER DEFAULT 0,
    PaymentYear     INTEGER DEFAULT 0,
    PaymentLength   INTEGER DEFAULT 0,
    ProductPrefix   TEXT DEFAULT '',
    ProductMinus    INTEGER DEFAULT 0,
    ProductYear     INTEGER DEFAULT 0,
    ProductLength   INTEGER DEFAULT 0,
    PostPrefix      TEXT DEFAULT '',
    PostMinus       INTEGER DEFAULT 0,
    PostYear        INTEGER DEFAULT 0,
    PostLength      INTEGER DEFAULT 0,
    PrintSize       INTEGER DEFAULT 0,
    TaxType         INTEGER DEFAULT 0,
    AutoPrintBill   INTEGER DEFAULT 0,
    DateAdded       TEXT DEFAULT '',
    DateModified    TEXT DEFAULT '',
    AddedByFK       INTEGER DEFAULT 0,
    LastUserFK      INTEGER DEFAULT 0
);

-- Password holds the Argon2id hash (libsodium string form), never the clear text.
CREATE TABLE tbl_SM_User (
    PK              INTEGER PRIMARY KEY,
    UserID          TEXT COLLATE NOCASE NOT NULL DEFAULT '',
    Password        TEXT NOT NULL DEFAULT '',
    CompleteName    TEXT COLLATE NOCASE DEFAULT '',
    EmployeeFK      INTEGER DEFAULT 0,
    Admin           INTEGER DEFAULT 0,
    DateAdded       TEXT DEFAULT '',
    DateModified    TEXT DEFAULT '',
    AddedByFK       INTEGER DEFAULT 0,
    LastUserFK      INTEGER DEFAULT 0
);
CREATE INDEX ix_SM_User_UserID ON tbl_SM_User (UserID);

CREATE TABLE tbl_SM_UserLog (
    PK              INTEGER PRIMARY KEY,
    UserFK          INTEGER DEFAULT 0,
    LogInDate       TEXT DEFAULT '',
    LogInTime       TEXT DEFAULT '',
    LogOutDate      TEXT DEFAULT '',
    LogOutTime      TEXT DEFAULT ''
);

CREATE TABLE tbl_SM_Province (
    ProvincePK      INTEGER PRIMARY KEY,
    ProvinceName    TEXT COLLATE NOCASE DEFAULT ''
);

-- ---------------------------------------------------------------- service kinds and groups

CREATE TABLE tbl_SV_ServiceGroup (
    ServiceGroupPK   INTEGER PRIMARY KEY,
    ServiceGroupName TEXT COLLATE NOCASE DEFAULT ''
);

CREATE TABLE tbl_SV_ServiceMain (
    ServicePK       INTEGER PRIMARY KEY,
    ServiceGroupFK  INTEGER DEFAULT 0,
    ServiceName     TEXT COLLATE NOCASE DEFAULT '',
    ServiceTitle    TEXT DEFAULT '',
    DateAdded       TEXT DEFAULT '',
    DateModified    TEXT DEFAULT '',
    AddedByFK       INTEGER DEFAULT 0,
    LastUserFK      INTEGER DEFAULT 0
);

CREATE TABLE tbl_SV_BankDetail (
    BankDetailPK    INTEGER PRIMARY KEY,
    BankDetailName  TEXT COLLATE NOCASE DEFAULT ''
);

-- ---------------------------------------------------------------- rate tables

CREATE TABLE tbl_SV_PostGroup (
    PostGroupPK     INTEGER PRIMARY KEY,
    ServiceFK       INTEGER DEFAULT 1,
    PostGroupName   TEXT COLLATE NOCASE DEFAULT ''
);

-- Within a group, key order is band order: NumberMax rises with PostFeePK.
CREATE TABLE tbl_SV_PostFee (
    PostFeePK       INTEGER PRIMARY KEY,
    PostGroupFK     INTEGER DEFAULT 0,
    PostFeeName     TEXT COLLATE NOCASE DEFAULT '',
    NumberMax       REAL DEFAULT 0,
    CheckWeight     INTEGER DEFAULT 1,
    FeePost         REAL DEFAULT 0,
    FeeOwn          REAL DEFAULT 0,
    FeeCharge       REAL DEFAULT 0,
    CheckFee        INTEGER DEFAULT 1,
    FeeDomestic     INTEGER DEFAULT 1,
    VatInclude      INTEGER DEFAULT 1,
    ZoneFK          INTEGER DEFAULT 0,
    DateAdded       TEXT DEFAULT '',
    DateModified    TEXT DEFAULT '',
    AddedByFK       INTEGER DEFAULT 0,
    LastUserFK      INTEGER DEFAULT 0
);
CREATE INDEX ix_SV_PostFee_Group ON tbl_SV_PostFee (PostGroupFK, PostFeePK);

CREATE TABLE tbl_SV_PostSpecial (
    PostSpecialPK     INTEGER PRIMARY KEY,
    PostGroupFK       INTEGER DEFAULT 0,
    PostSpecialName   TEXT COLLATE NOCASE DEFAULT '',
    PostSpecialFK     INTEGER DEFAULT 0,
    FeePost           REAL DEFAULT 0,
    FeeOwn            REAL DEFAULT 0,
    FeeCharge         REAL DEFAULT 0,
    CheckFee          INTEGER DEFAULT 1,
    FeeDomestic       INTEGER DEFAULT 1,
    VatInclude        INTEGER DEFAULT 1,
    PostSpecial       INTEGER DEFAULT 0,
    Register          INTEGER DEFAULT 0,
    RegisterFK        INTEGER DEFAULT 0,
    PostSpecialLocked INTEGER DEFAULT 0,
    CheckWeight       INTEGER DEFAULT 1,
    ZoneFK            INTEGER DEFAULT 0,
    DateAdded         TEXT DEFAULT '',
    DateModified      TEXT DEFAULT '',
    AddedByFK         INTEGER DEFAULT 0,
    LastUserFK        INTEGER DEFAULT 0
);
CREATE INDEX ix_SV_PostSpecial_Group ON tbl_SV_PostSpecial (PostGroupFK, PostSpecialPK);

-- Bill services (any kind but 7) and banks (kind 7); the counter finds a row by its name.
CREATE TABLE tbl_SV_ServiceDetail (
    ServiceDetailPK   INTEGER PRIMARY KEY,
    ServiceFK         INTEGER DEFAULT 0,
    ServiceDetailName TEXT COLLATE NOCASE DEFAULT '',
    ServiceRate       REAL DEFAULT 0,
    DateAdded         TEXT DEFAULT '',
    DateModified      TEXT DEFAULT '',
    AddedByFK         INTEGER DEFAULT 0,
    LastUserFK        INTEGER DEFAULT 0
);
CREATE INDEX ix_SV_ServiceDetail_Service ON tbl_SV_ServiceDetail (ServiceFK, ServiceDetailName);
CREATE INDEX ix_SV_ServiceDetail_Name ON tbl_SV_ServiceDetail (ServiceDetailName);

-- ---------------------------------------------------------------- customers and goods

CREATE TABLE tbl_AR_Customer (
    CustomerPK      INTEGER PRIMARY KEY,
    CustomerID      TEXT COLLATE NOCASE DEFAULT '',
    CustomerName    TEXT COLLATE NOCASE DEFAULT '',
    Address         TEXT DEFAULT '',
    Amphur          TEXT DEFAULT '',
    ProvinceFK      INTEGER DEFAULT 0,
    PostCode        TEXT DEFAULT '',
    Telephone       TEXT DEFAULT '',
    Facsimile       TEXT DEFAULT '',
    WaterMeter      TEXT DEFAULT '',
    ElectricMeter   TEXT DEFAULT '',
    ElectricCode    TEXT DEFAULT '',
    DateAdded       TEXT DEFAULT '',
    DateModified    TEXT DEFAULT '',
    AddedByFK       INTEGER DEFAULT 0,
    LastUserFK      INTEGER DEFAULT 0
);
CREATE INDEX ix_AR_Customer_ID ON tbl_AR_Customer (CustomerID);
CREATE INDEX ix_AR_Customer_Name ON tbl_AR_Customer (CustomerName);

CREATE TABLE tbl_IC_ProductGroup (
    ProductGroupPK   INTEGER PRIMARY KEY,
    ProductGroupName TEXT COLLATE NOCASE DEFAULT ''
);

CREATE TABLE tbl_IC_Unit (
    UnitPK          INTEGER PRIMARY KEY,
    UnitName        TEXT COLLATE NOCASE DEFAULT ''
);

CREATE TABLE tbl_IC_Product (
    ProductPK       INTEGER PRIMARY KEY,
    ProductID       TEXT COLLATE NOCASE DEFAULT '',
    ProductName     TEXT COLLATE NOCASE DEFAULT '',
    Description     TEXT DEFAULT '',
    ProductGroupFK  INTEGER DEFAULT 0,
    UnitFK          INTEGER DEFAULT 0,
    PriceUnit       REAL DEFAULT 0,
    PriceCash       REAL DEFAULT 0,
    Memo            TEXT DEFAULT '',
    DateAdded       TEXT DEFAULT '',
    DateModified    TEXT DEFAULT '',
    AddedByFK       INTEGER DEFAULT 0,
    LastUserFK      INTEGER DEFAULT 0
);
CREATE INDEX ix_IC_Product_ID ON tbl_IC_Product (ProductID);
CREATE INDEX ix_IC_Product_Group ON tbl_IC_Product (ProductGroupFK);

-- ---------------------------------------------------------------- transactions

CREATE TABLE tbl_SV_Payment (
    PaymentPK       INTEGER PRIMARY KEY,
    PaymentID       TEXT COLLATE NOCASE DEFAULT '',
    CustomerFK      INTEGER DEFAULT 0,
    DatePayment     TEXT,                      -- 'yyyy-MM-dd'
    TimePayment     TEXT DEFAULT '',
    Telephone       TEXT DEFAULT '',
    TotalAmount     REAL DEFAULT 0,
    TotalFeeCharge  REAL DEFAULT 0,
    TotalDiscount   REAL DEFAULT 0,
    DateAdded       TEXT DEFAULT '',
    DateModified    TEXT DEFAULT '',
    AddedByFK       INTEGER DEFAULT 0,
    LastUserFK      INTEGER DEFAULT 0
);
CREATE INDEX ix_SV_Payment_Date ON tbl_SV_Payment (DatePayment, PaymentPK);
CREATE INDEX ix_SV_Payment_ID ON tbl_SV_Payment (PaymentID);
CREATE INDEX ix_SV_Payment_Customer ON tbl_SV_Payment (CustomerFK);

-- Postal item lines. PayReady/PayDate/PayTime: the hand-on state, written only by the closing window.
CREATE TABLE tbl_SV_PaymentPost (
    PostPK          INTEGER PRIMARY KEY,
    PaymentPK       INTEGER DEFAULT 0,
    ItemNo          INTEGER DEFAULT 0,
    CustomerFK      INTEGER DEFAULT 0,
    GroupFK         INTEGER DEFAULT 0,
    ServiceFK       INTEGER DEFAULT 1,
    SpecialFK       INTEGER DEFAULT 0,
    TotalCome       REAL DEFAULT 0,
    FeeCome         REAL DEFAULT 0,
    FeeCharge       REAL DEFAULT 0,
    TotalAmount     REAL DEFAULT 0,
    AddressTo       TEXT DEFAULT '',
    AddressFrom     TEXT DEFAULT '',
    PostID          TEXT COLLATE NOCASE DEFAULT '',
    CheckWeight     INTEGER DEFAULT 1,
    PayReady        INTEGER NOT NULL DEFAULT 0,
    PayDate         TEXT DEFAULT '',
    PayTime         TEXT DEFAULT ''
);
CREATE INDEX ix_SV_PaymentPost_Payment ON tbl_SV_PaymentPost (PaymentPK, ItemNo);
CREATE INDEX ix_SV_PaymentPost_PostID ON tbl_SV_PaymentPost (PostID);
CREATE INDEX ix_SV_PaymentPost_Group ON tbl_SV_PaymentPost (GroupFK, SpecialFK);
CREATE INDEX ix_SV_PaymentPost_Service ON tbl_SV_PaymentPost (ServiceFK);

-- Bill lines. PublicNumber: at most 60 characters, the program enforces the length.
CREATE TABLE tbl_SV_PaymentPublic (
    PublicPK        INTEGER PRIMARY KEY,
    PaymentPK       INTEGER DEFAULT 0,
    ItemNo          INTEGER DEFAULT 0,
    CustomerFK      INTEGER DEFAULT 0,
    ServiceFK       INTEGER DEFAULT 0,
    ServiceDetailFK INTEGER DEFAULT 0,
    PublicNumber    TEXT COLLATE NOCASE DEFAULT '',
    PublicOwner     TEXT COLLATE NOCASE DEFAULT '',
    PayPublic       REAL DEFAULT 0,
    FeeCharge       REAL DEFAULT 0,
    TotalAmount     REAL DEFAULT 0,
    PublicID        TEXT DEFAULT '',
    PayReady        INTEGER NOT NULL DEFAULT 0,
    PayDate         TEXT DEFAULT '',
    PayTime         TEXT DEFAULT ''
);
CREATE INDEX ix_SV_PaymentPublic_Payment ON tbl_SV_PaymentPublic (PaymentPK, ItemNo);
CREATE INDEX ix_SV_PaymentPublic_Service ON tbl_SV_PaymentPublic (ServiceFK);
CREATE INDEX ix_SV_PaymentPublic_Detail ON tbl_SV_PaymentPublic (ServiceDetailFK);

CREATE TABLE tbl_SV_PaymentBank (
    BankPK          INTEGER PRIMARY KEY,
    PaymentPK       INTEGER DEFAULT 0,
    ItemNo          INTEGER DEFAULT 0,
    CustomerFK      INTEGER DEFAULT 0,
    ServiceFK       INTEGER DEFAULT 7,
    ServiceDetailFK INTEGER DEFAULT 0,
    BankDetailFK    INTEGER DEFAULT 0,
    BankNumber      TEXT COLLATE NOCASE DEFAULT '',
    BankOwner       TEXT COLLATE NOCASE DEFAULT '',
    BankBranch      TEXT DEFAULT '',
    PayBank         REAL DEFAULT 0,
    FeeCharge       REAL DEFAULT 0,
    TotalAmount     REAL DEFAULT 0,
    BankID          TEXT DEFAULT '',
    PayReady        INTEGER NOT NULL DEFAULT 0,
    PayDate         TEXT DEFAULT '',
    PayTime         TEXT DEFAULT ''
);
CREATE INDEX ix_SV_PaymentBank_Payment ON tbl_SV_PaymentBank (PaymentPK, ItemNo);
CREATE INDEX ix_SV_PaymentBank_Service ON tbl_SV_PaymentBank (ServiceFK);
CREATE INDEX ix_SV_PaymentBank_Detail ON tbl_SV_PaymentBank (ServiceDetailFK);

-- Goods lines: no key column of their own.
CREATE TABLE tbl_SV_Product (
    PaymentPK       INTEGER DEFAULT 0,
    ItemNo          INTEGER DEFAULT 0,
    CustomerFK      INTEGER DEFAULT 0,
    GroupFK         INTEGER DEFAULT 4,
    ProductFK       INTEGER DEFAULT 0,
    PriceCash       REAL DEFAULT 0,
    Quantity        INTEGER DEFAULT 0,
    TotalAmount     REAL DEFAULT 0,
    PriceUnit       REAL DEFAULT 0
);
CREATE INDEX ix_SV_Product_Payment ON tbl_SV_Product (PaymentPK, ItemNo);
CREATE INDEX ix_SV_Product_Product ON tbl_SV_Product (ProductFK);

-- The ledger: one row per line of every kind, no key column (insertion order is rowid order).
CREATE TABLE tbl_SV_PaymentDetail (
    PaymentPK       INTEGER DEFAULT 0,
    ServiceFK       INTEGER DEFAULT 0,
    CustomerFK      INTEGER DEFAULT 0,
    Description     TEXT DEFAULT '',
    TotalCome       REAL,
    FeeCome         REAL,
    FeeCharge       REAL DEFAULT 0,
    TotalAmount     REAL DEFAULT 0,
    AddressTo       TEXT DEFAULT '',
    AddressFrom     TEXT DEFAULT ''
);
CREATE INDEX ix_SV_PaymentDetail_Payment ON tbl_SV_PaymentDetail (PaymentPK, ServiceFK);
CREATE INDEX ix_SV_PaymentDetail_Service ON tbl_SV_PaymentDetail (ServiceFK);
