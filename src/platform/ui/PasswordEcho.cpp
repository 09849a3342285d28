/*
 * Gives one line edit a style of its own that answers the password character hint with a star and
 * passes other hints on.
 */
#include "platform/ui/PasswordEcho.h"

#include <QLineEdit>
#include <QProxyStyle>

namespace {

class StarPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void SetStarEcho(QLineEdit* box) {
    box->setEchoMode(QLineEdit::Password);
    auto* style = new StarPasswordStyle;
    // setStyle does not take ownership, so the box is made the parent and deletes the style with
    // itself.
    style->setParent(box);
    box->setStyle(style);
}
