-- PostCode.MDB: the directory of Thai post codes, one row per sub-district.
-- ProvinceFK is the ProvincePK of tbl_SM_Province in the main database (never the placeholder 0);
-- ProvinceName is kept here as well so the directory reads on its own connection.
CREATE TABLE PostCode (
    PostCodeID      INTEGER PRIMARY KEY,
    ProvinceFK      INTEGER DEFAULT 0,
    ProvinceName    TEXT COLLATE NOCASE DEFAULT '',
    Amphur          TEXT COLLATE NOCASE DEFAULT '',
    Tambol          TEXT COLLATE NOCASE DEFAULT '',
    PostCode        TEXT COLLATE NOCASE DEFAULT ''
);
CREATE INDEX ix_PostCode_PostCode ON PostCode (PostCode);
CREATE INDEX ix_PostCode_Province ON PostCode (ProvinceFK, Amphur, Tambol);
