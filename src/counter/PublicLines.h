#pragma once

#include "counter/LineGrid.h"

// The bill lines on SGGridPublic: one row per bill paid, its service chosen from the list of
// bill services, the customer's number with the provider, the account name, the amount, the
// service's fee and the line total. Choosing a service gives the number column the title of the
// service's kind.
class PublicLines : public LineGrid {
    Q_OBJECT
public:
    PublicLines(SGGrid* grid, LineHost& host) : LineGrid(grid, host) { RecomputeOnEnterAndLeave(); }

    void SetupSGGRidPublic();
    // The service list of the service column.
    void SetupPublicGroup();
    void RecordToSGGRidPublic(qint64 transactionPK);
    void Setup() override { SetupSGGRidPublic(); }
    void FillLists() override {
        Guarded([this] { SetupPublicGroup(); });
    }
    void Load(qint64 transactionPK) override { RecordToSGGRidPublic(transactionPK); }
    void AddLine() override;
    // The check of every line, with the number column's caption of now.
    std::optional<CheckFailure> VerifyPublicData() const {
        return ::VerifyPublicData(Lines(), NumberCaption());
    }
    // The number column's caption: the title of the kind of the service chosen last.
    QString NumberCaption() const;

protected:
    void UpdateRowData() override { UpdateRowDataPublic(); }
    void OnKeyTyped(int col, short* code) override;
    void OnListChosen(int col) override;
    // On to the number, not opened: the first digit typed opens it.
    void MoveOnFromList(int) override { MoveTo(BillCol::PublicNumber, false); }
    int EditColumn() const override { return BillCol::PublicOwner; }

private:
    bool AddPublicToGrid();
    void AddDataToGridPublic();
    void UpdateRowDataPublic();
    void LookupBillService();
    void SetBillNumberCaption();
};
