#pragma once

// Amounts are shown whole. A box whose text would not fit at its own font (a large total in a
// box laid out for a small screen) shows it in a smaller size of that font instead of scrolling
// the leading digits out of sight: the size steps down by half points until the text fits, and
// goes back to the box's own font as soon as the text or the box allows.
//
//   FitText::Keep(txtTotalAmount);   // once, after the box's font is set
//
// The box's own font is the one set before Keep or by setFont later; Keep follows changes of the
// text, the font and the size. Fitted() is the same rule for a painter (a grid cell).

#include <QFont>
#include <QObject>
#include <QString>

class QLineEdit;

class FitText : public QObject {
    Q_OBJECT
public:
    // The box keeps its text whole from now on.
    static void Keep(QLineEdit* box);

    // The largest size of font, no larger than its own and no smaller than minPoints, in which
    // the advance of text is at most width pixels (minPoints when even that is too wide).
    static QFont Fitted(const QFont& font, const QString& text, int width, qreal minPoints = 6);
    // Pixels the box needs to show text in font without scrolling it (the caret included).
    static int Needed(const QFont& font, const QString& text);
    // Pixels the box has for its text.
    static int Room(const QLineEdit* box);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit FitText(QLineEdit* box);
    void Fit();

    QLineEdit* m_box;
    QFont m_own;
    bool m_setting = false;
};
