/*
 * Paints a filled, bordered rectangle, and follows the left button over a picture canvas so that
 * dragging out of it is announced while the button is still held. A press starts the tracking,
 * moves compare the pointer with the widget's rectangle, and the release ends it. Presses, moves
 * and releases also go on to Canvas.
 */
#include "project/shapes.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

RectangleShape::RectangleShape(QWidget *parent, int cornerRadius) : QWidget(parent), m_radius(cornerRadius)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setFocusPolicy(Qt::NoFocus);
}

void RectangleShape::setFillColor(const QColor &c)
{
    m_fill = c;
    update();
}

void RectangleShape::setBorderColor(const QColor &c)
{
    m_border = c;
    update();
}

void RectangleShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, m_radius > 0);
    p.setPen(QPen(m_border, 1));
    p.setBrush(m_fill);
    // The one-pixel pen is centred on the outline, so the half-pixel inset keeps the whole border
    // inside the widget: a width of 100 gives edges at 0.5 and 99.5.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_radius > 0)
        // corner width and height are the ellipse's size: half of each is the radius
        p.drawRoundedRect(r, m_radius / 2.0, m_radius / 2.0);
    else
        p.drawRect(r);
}

void PictureButtonCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_inside = true;
    }
    Canvas::mousePressEvent(event);
}

void PictureButtonCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed) {
        const bool inside = rect().contains(event->position().toPoint());
        // Only the step from inside to outside emits; further moves outside stay silent.
        if (m_inside && !inside) {
            m_exitReported = true;
            emit mouseExit();
        }
        m_inside = inside;
    }
    Canvas::mouseMoveEvent(event);
}

void PictureButtonCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
    Canvas::mouseReleaseEvent(event);
}

void PictureButtonCanvas::leaveEvent(QEvent *event)
{
    if (m_exitReported && !m_pressed) {
        // the leaving was told while the button was held
        m_exitReported = false;
        QWidget::leaveEvent(event);
        return;
    }
    Canvas::leaveEvent(event);
}
