#pragma once

// The three remittance slips: the paper handed over with the money to a provider of bills
// (arJobDailyPublic), to the post office (arJobDailyPost) or to the banks (arJobDailyBank).
//
// They share one frame (arJobDaily): A4 portrait, a title and the date sentence in the page
// header, the column headings in the group header (repeated on every page the group runs onto),
// each group closed by its count and its sum in Currency, the page number, page count and print
// date below, and the run's PDF file written when the slip ends. Each slip adds its own
// group heading, columns and detail line; their geometry is the data tables in arJobDaily.cpp.
//
// A slip reads the window's controls from the SlipRequest its run was given (barcode box, print
// group, the two days) and its rows from the recordset set with SetRecordset.

#include "platform/report/ReportLayout.h"
#include "platform/ui/Currency.h"
#include "remittance/SlipRun.h"

#include <QDate>

#include <optional>

// "ระหว่างวันที่ 6 มกราคม พ.ศ.2562 ถึงวันที่ 12 มกราคม พ.ศ.2562": the earlier of the two days first,
// each day without a leading zero, the Thai month name and the Buddhist-era year.
QString SlipDateSentence(const QDate& a, const QDate& b);

// The public slip's title and identifier heading for a service code; false for a code outside
// the table (the layout's own texts stay).
bool SlipTitleForCode(int serviceCode, QString* title, QString* identifierHeading);

class arJobDaily : public ReportLayout {
public:
    explicit arJobDaily(const SlipRequest& request);

protected:
    // The frame: page, page header (title and date sentence at headerLeft), group footer, page
    // footer. Called by each slip's constructor before it adds its own sections.
    void BuildFrame(int headerLeft, const QString& title);
    // Sets a text box to a field's text, trimmed when asked; a NULL or missing field prints empty.
    void SetText(const QString& control, const QString& field, bool trim = false);
    // A field read as an amount (NULL or missing: none).
    std::optional<Currency> Amount(const QString& field) const;
    // The detail's day column: the stored yyyy-MM-dd day as dd/MM/yy on the Buddhist-era year.
    QString DayText(const QString& field) const;
    // Adds one detail line and its amount (none adds nothing) to the current group.
    void CountLine(const std::optional<Currency>& amount);
    // The customer or account name, with the transaction's contact telephone in brackets.
    QString WithTelephone(const QString& nameField) const;

    // A run without rows: the FetchData and DetailFormat of every slip start with these; true
    // when they handled the call.
    bool FetchEmptyRun(bool& eof);
    bool EmptyRunDetail();

    void GroupHeaderFormat() override;
    void GroupFooterFormat() override;
    void PageFooterFormat() override;
    void ReportEnd() override;

    const SlipRequest& Request() const { return m_request; }

private:
    SlipRequest m_request;
    QString m_pdfTarget;
    bool m_emptyRowGiven = false;
    int m_lines = 0; // detail lines of the current group
    Currency m_sum;  // their amounts
};

class arJobDailyPublic : public arJobDaily {
public:
    // serviceCode chooses the title and the identifier heading.
    arJobDailyPublic(const SlipRequest& request, int serviceCode);

protected:
    void FetchData(bool& eof) override;
    void DetailFormat() override;
};

class arJobDailyPost : public arJobDaily {
public:
    explicit arJobDailyPost(const SlipRequest& request);

protected:
    void FetchData(bool& eof) override;
    void DetailFormat() override;
};

class arJobDailyBank : public arJobDaily {
public:
    explicit arJobDailyBank(const SlipRequest& request);

protected:
    void FetchData(bool& eof) override;
    void DetailFormat() override;
};
