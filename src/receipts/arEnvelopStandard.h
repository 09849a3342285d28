#pragma once

#include "platform/report/ReportLayout.h"

class SGGrid;

// #10 envelopes, landscape, one for every postal row of the counter's grid that names an
// addressee (column 8), with that row's sender (column 9) in the top-left corner.
class arEnvelopStandard : public ReportLayout {
public:
    explicit arEnvelopStandard(const SGGrid* postRows);

    static constexpr int AddresseeColumn = 8;
    static constexpr int SenderColumn = 9;

protected:
    void FetchData(bool& eof) override;
    void DetailFormat() override;

private:
    const SGGrid* m_rows;
    int m_row = 0;
};
