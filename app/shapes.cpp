/*
 * Paints a widget as one bordered rectangle from two colours and a corner size. The colour setters
 * store the value and schedule a repaint.
 */
#include "app/shapes.h"

#include <QPainter>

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
    // A one-point pen is centred on its path, so the half-point inset keeps the whole border
    // inside: at width 100 the path runs from 0.5 to 99.5 and the stroke covers 0 to 100.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_radius > 0)
        // corner width and height are the ellipse's size: half of each is the radius
        p.drawRoundedRect(r, m_radius / 2.0, m_radius / 2.0);
    else
        p.drawRect(r);
}
