#pragma once

#include "platform/report/ReportLayout.h"

class PostalRows;

// #10 envelopes, landscape, one for every postal row of the counter that names an addressee
// (column 8), with that row's sender (column 9) in the top-left corner. No rows: no envelopes.
class arEnvelopStandard : public ReportLayout {
public:
    explicit arEnvelopStandard(const PostalRows* postRows);

    static constexpr int AddresseeColumn = 8;
    static constexpr int SenderColumn = 9;

protected:
    void FetchData(bool& eof) override;
    void DetailFormat() override;

private:
    const PostalRows* m_rows;
    int m_row = 0;
};
