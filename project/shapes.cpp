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
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_radius > 0)
        // corner width and height are the ellipse's size: half of each is the radius
        p.drawRoundedRect(r, m_radius / 2.0, m_radius / 2.0);
    else
        p.drawRect(r);
}

PictureCanvas::PictureCanvas(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_NoSystemBackground, true);
    setMouseTracking(false);
}

void PictureCanvas::setBackdrop(const QPixmap *picture)
{
    m_backdrop = picture;
    update();
}

void PictureCanvas::paintEvent(QPaintEvent *)
{
    if (!m_backdrop || m_backdrop->isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    QPixmap pm = *m_backdrop;
    QSizeF drawn = pm.deviceIndependentSize();
    if (drawn.width() > width() || drawn.height() > height())
        drawn.scale(QSizeF(size()), Qt::KeepAspectRatio);
    p.drawPixmap(QRectF(QPointF(0, 0), drawn), pm, QRectF(pm.rect()));
}

void PictureCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    m_inside = true;
    if (mouseDown)
        mouseDown();
}

void PictureCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const bool inside = rect().contains(event->position().toPoint());
    if (m_inside && !inside && mouseExit)
        mouseExit();
    m_inside = inside;
}

void PictureCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (mouseUp)
        mouseUp();
}

void PictureCanvas::leaveEvent(QEvent *)
{
    if (m_pressed)
        return;   // while pressed the move events tell when the pointer left
    if (mouseExit)
        mouseExit();
}
