/*
 * Paints a borrowed picture and turns mouse events into three signals. A left press starts the
 * tracking, moves during the press watch for the pointer crossing the edge, and the release ends
 * it. Flags carry this state from one handler to the next.
 */
#include "app/canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

Canvas::Canvas(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAutoFillBackground(false);
}

void Canvas::setBackdrop(const QPixmap *picture)
{
    // Pictures are compared by address, so setting the same one again causes no repaint.
    if (m_backdrop == picture)
        return;
    m_backdrop = picture;
    update();
}

void Canvas::paintEvent(QPaintEvent *)
{
    if (!m_backdrop || m_backdrop->isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Drawn at its own size, not scaled to the widget; whatever reaches past the edges is clipped.
    p.drawPixmap(QPoint(0, 0), *m_backdrop);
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
        // Only the step from inside to outside counts, so further moves outside emit nothing.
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
