#pragma once

#include "counter/LineGrid.h"

// The postal item lines on SGGridPost: one row per item handed in, written whole by the postal
// item dialog (the clerk never types into this grid), which a double-click or the edit command
// opens on the current line.
class PostLines : public LineGrid {
    Q_OBJECT
public:
    PostLines(SGGrid* grid, LineHost& host);

    void SetupSGGRidPost();
    void RecordToSGGRidPost(qint64 transactionPK);
    void Setup() override { SetupSGGRidPost(); }
    void Load(qint64 transactionPK) override { RecordToSGGRidPost(transactionPK); }
    void AddLine() override;
    void EditLine() override;

private:
    // Shows the postal item dialog, then gives the grid back its line.
    void ShowPostDialog();
};
