#pragma once

#include "counter/LineGrid.h"

// The bank transfer lines on SGGridBank: one row per transfer, its bank and account type chosen
// from two lists, the account number, holder and branch, the amount, the fee (the bank's, which
// the clerk may change) and the line total.
class BankLines : public LineGrid {
    Q_OBJECT
public:
    BankLines(SGGrid* grid, LineHost& host) : LineGrid(grid, host) { RecomputeOnEnterAndLeave(); }

    void SetupSGGRidBank();
    // The bank list and the account-type list.
    void SetupBankList();
    void SetupBankDetail();
    void RecordToSGGRidBank(qint64 transactionPK);
    void Setup() override { SetupSGGRidBank(); }
    void FillLists() override;
    void Load(qint64 transactionPK) override { RecordToSGGRidBank(transactionPK); }
    void AddLine() override;
    std::optional<CheckFailure> VerifyBankData() const { return ::VerifyBankData(Lines()); }

protected:
    void UpdateRowData() override { UpdateRowDataBank(); }
    void OnKeyTyped(int col, short* code) override;
    void OnListChosen(int col) override;
    void MoveOnFromList(int col) override;
    int EditColumn() const override { return BankCol::BankOwner; }

private:
    bool AddBankToGrid();
    void AddDataToGridBank();
    void UpdateRowDataBank();
    void LookupBankService();
};
