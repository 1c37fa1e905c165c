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
    p.drawPixmap(QPoint(0, 0), *m_backdrop);
}

void Canvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit mouseDown();
    QWidget::mousePressEvent(event);
}

void Canvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit mouseUp();
    QWidget::mouseReleaseEvent(event);
}

void Canvas::leaveEvent(QEvent *event)
{
    emit mouseExit();
    QWidget::leaveEvent(event);
}
