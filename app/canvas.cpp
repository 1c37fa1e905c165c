#include "app/canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

namespace KeyPress {

bool pressesButton(const QKeyEvent *event)
{
    if (event->isAutoRepeat() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return false;
    return event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

void drawFocusMark(QWidget *control, QPainter &painter)
{
    // A ring in the highlight colour with a white line inside it, so that it
    // shows on the light header bands and on the dark one alike.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    const QRectF edge = QRectF(control->rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(control->palette().color(QPalette::Active, QPalette::Highlight).darker(115), 3));
    painter.drawRoundedRect(edge, 7, 7);
    painter.setPen(QPen(QColor(255, 255, 255, 220), 1));
    painter.drawRoundedRect(edge.adjusted(2, 2, -2, -2), 5, 5);
    painter.restore();
}

}

Canvas::Canvas(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAutoFillBackground(false);
}

void Canvas::setBackdrop(const QPixmap *picture)
{
    if (m_backdrop == picture)
        return;
    m_backdrop = picture;
    update();
}

void Canvas::setPressableByKeyboard(bool pressable)
{
    setFocusPolicy(pressable ? Qt::TabFocus : Qt::NoFocus);
}

void Canvas::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_backdrop && !m_backdrop->isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        p.drawPixmap(QPoint(0, 0), *m_backdrop);
    }
    if (hasFocus())
        KeyPress::drawFocusMark(this, p);
}

void Canvas::keyPressEvent(QKeyEvent *event)
{
    if (focusPolicy() == Qt::NoFocus || !KeyPress::pressesButton(event)) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // A press and its release, as a click gives them; the pointer is not
    // over the button, so it is then told to have left it.
    const QPointer<Canvas> self(this);
    emit mouseDown();
    if (self)
        emit mouseUp();
    if (self && !underMouse())
        emit mouseExit();
}

void Canvas::focusInEvent(QFocusEvent *event)
{
    update();
    QWidget::focusInEvent(event);
}

void Canvas::focusOutEvent(QFocusEvent *event)
{
    update();
    QWidget::focusOutEvent(event);
}

void Canvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_inside = true;
        emit mouseDown();
    }
    QWidget::mousePressEvent(event);
}

void Canvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed) {
        const bool inside = rect().contains(event->position().toPoint());
        if (m_inside && !inside) {
            m_exitReported = true;
            emit mouseExit();
        }
        m_inside = inside;
    }
    QWidget::mouseMoveEvent(event);
}

void Canvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = false;
        emit mouseUp();
    }
    QWidget::mouseReleaseEvent(event);
}

void Canvas::leaveEvent(QEvent *event)
{
    // A leaving already told during the press is not told again when the
    // toolkit delivers it after the release.
    if (m_exitReported && !m_pressed)
        m_exitReported = false;
    else
        emit mouseExit();
    QWidget::leaveEvent(event);
}
