#include "platform/ui/DatePicker.h"

#include "platform/system/Clock.h"
#include "platform/ui/ThaiDate.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

// The box keeps Qt's own Gregorian machinery (sections, stepping, the popup) and translates only
// the text: on screen the year is BE, and every text handed to the base class has the Gregorian
// year of the same width, so section positions stay where the base class expects them.
// Typed digits are collected by the box itself (see SplitEntry): Qt's section typing would clamp
// a 31st typed into a 30-day month and skip a section on a "/" typed after a two-digit day.
namespace {
const QString Format = QStringLiteral("dd/MM/yyyy");

// Shifts a complete four-digit year after the last "/" by delta; other text is left alone.
QString ShiftYear(const QString& text, int delta) {
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return text;
    const QString yearText = text.mid(slash + 1);
    if (yearText.size() != 4)
        return text;
    for (const QChar c : yearText) {
        if (!c.isDigit() || c.unicode() > '9')
            return text;
    }
    const int year = yearText.toInt() + delta;
    if (year < 1000 || year > 9999)
        return text;
    return text.left(slash + 1) + QString::number(year);
}

QString ToGregorianText(const QString& text) {
    return ShiftYear(text, -ThaiDate::EraOffset);
}
QString ToEraText(const QString& text) {
    return ShiftYear(text, ThaiDate::EraOffset);
}

void ShowEraYear(QCalendarWidget* calendar) {
    // The popup's year button shows the BE year too.
    if (auto* yearButton = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton")))
        yearButton->setText(QString::number(calendar->yearShown() + ThaiDate::EraOffset));
}
} // namespace

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) {
    // BE years stay four digits: 2443 (1900) to 9999 BE.
    setDateRange(QDate(1900, 1, 1), QDate(9999 - ThaiDate::EraOffset, 12, 31));
    setDisplayFormat(Format);
    setCalendarPopup(true);
    setDate(Clock::Today());
    if (QCalendarWidget* calendar = calendarWidget()) {
        calendar->setGridVisible(true);
        // Thai month and day names whatever the machine's locale.
        calendar->setLocale(QLocale(QLocale::Thai, QLocale::Thailand));
        ShowEraYear(calendar);
        connect(calendar, &QCalendarWidget::currentPageChanged, calendar,
                [calendar](int, int) { ShowEraYear(calendar); });
    }
}

QString DatePicker::textFromDateTime(const QDateTime& dt) const {
    return ThaiDate::FullShortDate(dt.date());
}

QDateTime DatePicker::dateTimeFromText(const QString& text) const {
    return QDateEdit::dateTimeFromText(ToGregorianText(text));
}

QValidator::State DatePicker::validate(QString& text, int& pos) const {
    QString gregorian = ToGregorianText(text);
    const bool shifted = gregorian != text;
    const QValidator::State state = QDateEdit::validate(gregorian, pos);
    text = shifted ? ToEraText(gregorian) : gregorian;
    return state;
}

void DatePicker::fixup(QString& input) const {
    QString gregorian = ToGregorianText(input);
    const bool shifted = gregorian != input;
    QDateEdit::fixup(gregorian);
    input = shifted ? ToEraText(gregorian) : gregorian;
}

namespace {
struct EntryParts {
    QString day, month, year;
};

// Splits typed digits and slashes into day, month and year: a day or month of two digits moves
// on by itself, and a "/" right after such a move is taken as already typed.
EntryParts SplitEntry(const QString& entry) {
    EntryParts parts;
    QString* fields[3] = {&parts.day, &parts.month, &parts.year};
    int index = 0;
    bool movedOn = false;
    for (const QChar c : entry) {
        if (c == QLatin1Char('/')) {
            if (!movedOn && index < 2 && !fields[index]->isEmpty())
                ++index;
            movedOn = false;
            continue;
        }
        movedOn = false;
        if (fields[index]->size() < (index == 2 ? 4 : 2))
            fields[index]->append(c);
        if (index < 2 && fields[index]->size() == 2) {
            ++index;
            movedOn = true;
        }
    }
    return parts;
}
} // namespace

void DatePicker::ShowEntry() {
    const EntryParts parts = SplitEntry(m_entry);
    QString text = parts.day;
    if (!parts.month.isEmpty() || m_entry.count(QLatin1Char('/')) >= 1 || parts.day.size() == 2)
        text += QLatin1Char('/') + parts.month;
    if (!parts.year.isEmpty() || parts.month.size() == 2 || m_entry.count(QLatin1Char('/')) >= 2)
        text += QLatin1Char('/') + parts.year;
    // Shown as typed; the box's own validation must not reshape a half-typed date.
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setText(text);
    lineEdit()->setCursorPosition(int(text.size()));
}

bool DatePicker::CommitEntry(bool allowShortYear) {
    if (m_entry.isEmpty())
        return false;
    EntryParts parts = SplitEntry(m_entry);
    // Leaving the box after day and month keeps the year it shows.
    if (allowShortYear && parts.year.isEmpty() && !parts.month.isEmpty())
        parts.year = QString::number(date().year() + ThaiDate::EraOffset);
    const bool complete = parts.year.size() == 4 || (allowShortYear && parts.year.size() == 2);
    if (!complete || parts.day.isEmpty() || parts.month.isEmpty())
        return false;
    const QDate typed =
        ThaiDate::ParseShortDate(parts.day + QLatin1Char('/') + parts.month + QLatin1Char('/') + parts.year);
    m_entry.clear();
    if (typed.isValid() && typed >= minimumDate() && typed <= maximumDate()) {
        setDate(typed);
    }
    // A date that does not exist keeps the date the box had.
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setText(textFromDateTime(QDateTime(date(), QTime(0, 0))));
    return typed.isValid();
}

void DatePicker::CancelEntry() {
    if (m_entry.isEmpty())
        return;
    m_entry.clear();
    const QSignalBlocker blocker(lineEdit());
    lineEdit()->setText(textFromDateTime(QDateTime(date(), QTime(0, 0))));
}

void DatePicker::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Take what was typed, then leave the key to the window (it moves the focus on).
        if (!CommitEntry(true))
            CancelEntry();
        interpretText();
        e->ignore();
        return;
    }
    const QString text = e->text();
    const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && text.size() == 1 &&
        ((text[0] >= QLatin1Char('0') && text[0] <= QLatin1Char('9')) || text[0] == QLatin1Char('/'))) {
        if (m_entry.isEmpty() && text[0] == QLatin1Char('/')) {
            e->accept();
            return;
        }
        m_entry += text;
        ShowEntry();
        CommitEntry(false);
        e->accept();
        return;
    }
    if (!m_entry.isEmpty() && key == Qt::Key_Backspace && plain) {
        m_entry.chop(1);
        if (m_entry.isEmpty())
            CancelEntry();
        else
            ShowEntry();
        e->accept();
        return;
    }
    if (key == Qt::Key_Escape) {
        CancelEntry();
    } else if (!m_entry.isEmpty()) {
        // Any other key (arrows, Up/Down) ends the entry the way leaving the box does.
        if (!CommitEntry(true))
            CancelEntry();
    }
    QDateEdit::keyPressEvent(e);
}

void DatePicker::focusOutEvent(QFocusEvent* e) {
    if (!CommitEntry(true))
        CancelEntry();
    QDateEdit::focusOutEvent(e);
}

void DatePicker::mousePressEvent(QMouseEvent* e) {
    if (!CommitEntry(true))
        CancelEntry();
    QDateEdit::mousePressEvent(e);
}

bool DatePicker::focusNextPrevChild(bool next) {
    if (!CommitEntry(true))
        CancelEntry();
    return QWidget::focusNextPrevChild(next);
}
