#include "platform/ui/FitText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <cmath>

namespace {

// What a line edit keeps between its contents and its text on each side (QLineEdit's own
// horizontal margin).
constexpr int kLineEditMargin = 2;

} // namespace

int FitText::Needed(const QFont& font, const QString& text) {
    const QFontMetrics fm(font);
    // As the line edit measures before it scrolls: the advance, the caret's pixel and the glyphs'
    // overhang at either end.
    return fm.horizontalAdvance(text) + 1 + qMax(0, -fm.minLeftBearing()) + qMax(0, -fm.minRightBearing());
}

int FitText::Room(const QLineEdit* box) {
    QStyleOptionFrame opt;
    opt.initFrom(box);
    opt.rect = box->rect();
    opt.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, box) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    if (box->isReadOnly())
        opt.state |= QStyle::State_ReadOnly;
    const QRect contents = box->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &opt, box)
                               .marginsRemoved(box->textMargins());
    return contents.width() - 2 * kLineEditMargin;
}

QFont FitText::Fitted(const QFont& font, const QString& text, int width, qreal minPoints) {
    const int needed = Needed(font, text);
    if (needed <= width || text.isEmpty())
        return font;
    QFont f = font;
    if (font.pointSizeF() > 0) {
        // A first guess in proportion (widths do not scale exactly with the size), then half
        // points up while the next one still fits, or down until one does.
        const qreal own = font.pointSizeF();
        qreal size = qBound(minPoints, std::floor(2 * own * qMax(0, width) / needed) / 2, own);
        auto fits = [&](qreal points) {
            f.setPointSizeF(points);
            return Needed(f, text) <= width;
        };
        while (size + 0.5 < own && fits(size + 0.5))
            size += 0.5;
        while (size > minPoints && !fits(size))
            size = qMax(minPoints, size - 0.5);
        f.setPointSizeF(size);
    } else {
        const int minPixels = qMax(1, int(std::lround(minPoints * 96 / 72)));
        int size = qBound(minPixels, font.pixelSize() * qMax(0, width) / needed, font.pixelSize());
        f.setPixelSize(size);
        while (size > minPixels && Needed(f, text) > width)
            f.setPixelSize(--size);
    }
    return f;
}

void FitText::Keep(QLineEdit* box) {
    if (!box || box->findChild<FitText*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new FitText(box);
}

FitText::FitText(QLineEdit* box) : QObject(box), m_box(box), m_own(box->font()) {
    connect(box, &QLineEdit::textChanged, this, &FitText::Fit);
    box->installEventFilter(this);
    Fit();
}

bool FitText::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_box) {
        switch (e->type()) {
        case QEvent::FontChange:
            if (!m_setting) {
                m_own = m_box->font(); // the window set a new font of its own
                Fit();
            }
            break;
        case QEvent::Resize:
        case QEvent::StyleChange:
            Fit();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, e);
}

void FitText::Fit() {
    const QFont fitted = Fitted(m_own, m_box->text(), Room(m_box));
    if (fitted == m_box->font())
        return;
    m_setting = true;
    m_box->setFont(fitted);
    m_setting = false;
}
