/*
 * Paints a frameless title window and closes it by timer, click or character key. Showing it
 * centres it, clears the tick counter and starts the timer; each tick adds ten to the counter, and
 * at 100 the dialog is accepted. A click or a key takes the same way out early, stopping the timer
 * before accept(), so these three endings give the caller one result. The artwork is drawn in
 * fractions of the window's rectangle.
 */
#include "shell/main/frmSplash.h"

#include "platform/ui/Twips.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace {
// Shared by all splash windows and read when one is shown, so a change takes effect at the next
// show, not on a running timer.
int g_tickMs = 600;
}

void frmSplash::SetTickIntervalMs(int ms) {
    // A negative interval counts as 0, which makes the timer fire as soon as the event loop is
    // idle; ten ticks are still needed.
    g_tickMs = ms < 0 ? 0 : ms;
}
int frmSplash::TickIntervalMs() {
    return g_tickMs;
}

frmSplash::frmSplash(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool) {
    setObjectName(QStringLiteral("frmSplash"));
    // At 1440 twips to the inch this is 4 by 4.5 inches.
    setFixedSize(TwipsSize(5760, 6480));

    lblWarning = new QLabel(QStringLiteral("คำเตือน"), this);
    lblWarning->setObjectName(QStringLiteral("lblWarning"));
    // mousePressEvent tests this same rectangle, even while the text is empty, so moving the label
    // also moves the area that ignores clicks.
    lblWarning->setGeometry(Twips(210), Twips(4800), Twips(5355), Twips(900));
    lblWarning->setAttribute(Qt::WA_TranslucentBackground);
    lblWarning->setWordWrap(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    lblWarning->setFont(font);
    QPalette pal = lblWarning->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    lblWarning->setPalette(pal);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &frmSplash::Timer1_Timer);
}

void frmSplash::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    lblWarning->setText(QString());
    // Without this reset a window shown a second time would close at its first tick.
    m_elapsedTicks = 0;
    Timer1->start(g_tickMs);
}

void frmSplash::Timer1_Timer() {
    m_elapsedTicks = static_cast<short>(m_elapsedTicks + 10);
    if (m_elapsedTicks >= 100) {
        Timer1->stop();
        accept();
    }
}

void frmSplash::mousePressEvent(QMouseEvent* e) {
    // A click on the warning text is not a click on the picture.
    if (lblWarning->geometry().contains(e->position().toPoint()))
        return;
    Timer1->stop();
    accept();
}

void frmSplash::keyPressEvent(QKeyEvent* e) {
    // Keys that give no text, such as Shift or the arrows, go on to QDialog.
    if (!e->text().isEmpty()) {
        Timer1->stop();
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void frmSplash::paintEvent(QPaintEvent*) {
    // The title artwork, drawn so the program needs no picture file.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0.0, QColor(0xC6, 0x1F, 0x2B));
    sky.setColorAt(0.55, QColor(0xE8, 0x6A, 0x1E));
    sky.setColorAt(1.0, QColor(0xFF, 0xF4, 0xE0));
    p.fillRect(r, sky);

    // An envelope with a coin: post and payments.
    const QRectF env(r.width() * 0.22, r.height() * 0.14, r.width() * 0.56, r.height() * 0.26);
    p.setPen(QPen(QColor(0x80, 0x10, 0x18), 3));
    p.setBrush(Qt::white);
    p.drawRoundedRect(env, 6, 6);
    QPainterPath flap;
    flap.moveTo(env.topLeft());
    flap.lineTo(env.center().x(), env.top() + env.height() * 0.55);
    flap.lineTo(env.topRight());
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
    // Width and height both come from the envelope's height, which keeps the coin round. It starts
    // 45% of that height above the bottom edge and is 60% tall, so 15% hangs below.
    const QRectF coin(env.right() - env.width() * 0.22, env.bottom() - env.height() * 0.45,
                      env.height() * 0.6, env.height() * 0.6);
    p.setBrush(QColor(0xF5, 0xC2, 0x18));
    p.setPen(QPen(QColor(0x9A, 0x6B, 0x00), 2));
    p.drawEllipse(coin);
    QFont coinFont(QStringLiteral("Tahoma"));
    coinFont.setBold(true);
    coinFont.setPixelSize(int(coin.height() * 0.55));
    p.setFont(coinFont);
    p.drawText(coin, Qt::AlignCenter, QStringLiteral("฿"));

    QFont title(QStringLiteral("Tahoma"));
    title.setBold(true);
    title.setPixelSize(int(r.height() * 0.1));
    p.setFont(title);
    p.setPen(Qt::white);
    const QRectF titleRect(0, r.height() * 0.44, r.width(), r.height() * 0.12);
    p.drawText(titleRect, Qt::AlignCenter, QStringLiteral("Velmora"));

    QFont sub(QStringLiteral("Tahoma"));
    sub.setPixelSize(int(r.height() * 0.034));
    p.setFont(sub);
    p.setPen(QColor(0x40, 0x10, 0x10));
    p.drawText(QRectF(0, r.height() * 0.57, r.width(), r.height() * 0.1), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("โปรแกรมงานตัวแทนไปรษณีย์และรับชำระค่าบริการ"));
    p.setPen(QPen(QColor(0x80, 0x10, 0x18), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the one-pixel frame inside the window and sharp under
    // antialiasing.
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}
