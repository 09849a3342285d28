#pragma once

// The printed post-code list: A4 portrait, a group per province (its heading repeated on every
// page the province runs onto), district, sub-district and post code per line, "n/m" below.

#include "platform/report/ReportLayout.h"
#include "postcodes/PostCodeDirectory.h"

class arPostCodeList : public ReportLayout {
public:
    explicit arPostCodeList(QList<PostCodeDirectory::Entry> rows);

protected:
    void FetchData(bool& eof) override;
    void GroupHeaderFormat() override;
    void DetailFormat() override;

private:
    const PostCodeDirectory::Entry& Current() const { return m_rows.at(m_next - 1); }

    QList<PostCodeDirectory::Entry> m_rows;
    int m_next = 0; // rows handed to the engine so far
};
