#pragma once

#include <QDateEdit>

// A date box that shows and accepts Buddhist-era years: the clerk sees and types "26/12/2569",
// date() is 2026-12-26. It has a calendar popup. Enter is left to the window (which moves the
// focus on), the picker does not act on it. A new box shows the program's today (Clock).
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

protected:
    QString textFromDateTime(const QDateTime& dt) const override;
    QDateTime dateTimeFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
    void fixup(QString& input) const override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    // Tab leaves the box for the next control instead of walking its day, month and year.
    bool focusNextPrevChild(bool next) override;

private:
    // Digits and "/" typed since the clerk began a date: "26/12/2569", "26122569" and "26/12/69"
    // all make 26 December 2569 BE, whatever date the box held and however long its month.
    QString m_entry;
    void ShowEntry();
    bool CommitEntry(bool allowShortYear);
    void CancelEntry();
};
