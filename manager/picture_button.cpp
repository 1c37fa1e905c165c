#include "manager/picture_button.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

PictureButton::PictureButton(QWidget *parent, const QPixmap *normal, const QPixmap *pressed, bool *flag,
                             bool startPressed)
    : QWidget(parent), m_normal(normal), m_pressed(pressed), m_flag(flag), m_pressedShown(startPressed)
{
    setAttribute(Qt::WA_TranslucentBackground, true);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

const QPixmap *PictureButton::backdrop() const
{
    return m_pressedShown ? m_pressed : m_normal;
}

void PictureButton::showNormal()
{
    if (m_pressedShown) {
        m_pressedShown = false;
        update();
    }
}

void PictureButton::showPressed()
{
    if (!m_pressedShown) {
        m_pressedShown = true;
        update();
    }
}

void PictureButton::setPictures(const QPixmap *normal, const QPixmap *pressed)
{
    m_normal = normal;
    m_pressed = pressed;
    update();
}

void PictureButton::setFallbackGlyph(const QString &glyph, const QColor &colour)
{
    m_glyph = glyph;
    m_glyphColour = colour;
    update();
}

bool PictureButton::pressRule()
{
    if (showsPressed())
        return true;
    showPressed();
    if (m_flag)
        *m_flag = true;
    return true;
}

void PictureButton::leaveRule()
{
    // The flag tells a held button from one resting in its pressed picture as a disabled look: the
    // latter has a false flag and keeps its picture when the pointer passes over it.
    if (showsPressed() && m_flag && *m_flag)
        showNormal();
    if (m_flag)
        *m_flag = false;
}

void PictureButton::plainRelease(const std::function<void()> &action)
{
    // The picture goes back before the action runs, so the button does not stay pressed while an
    // action shows a dialog. After a drag out and back, leaveRule has cleared the flag and the
    // action is skipped.
    showNormal();
    if (m_flag && *m_flag && action)
        action();
}

void PictureButton::deleteRelease(const std::function<void()> &action)
{
    if (showsNormal())
        return;
    if (action)
        action();
}

void PictureButton::guardedRelease(const std::function<void()> &action)
{
    if (!m_flag || !*m_flag)
        return;
    showNormal();
    if (action)
        action();
}

QSize PictureButton::sizeHint() const
{
    return {48, 48};
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    if (const QPixmap *pm = backdrop(); pm && !pm->isNull()) {
        // The backdrop is drawn from the top left corner, scaled down only
        // when it is larger than the canvas.
        QSizeF size = pm->deviceIndependentSize();
        if (size.width() > width() || size.height() > height())
            size.scale(QSizeF(width(), height()), Qt::KeepAspectRatio);
        p.drawPixmap(QRectF(QPointF(0, 0), size), *pm, QRectF(pm->rect()));
    } else if (!m_glyph.isEmpty()) {
        drawGlyph(p);
    }
}

void PictureButton::drawGlyph(QPainter &p)
{
    // No picture: a round face with the glyph, darker while pressed.
    // Kept in the upper part: the caption under a button overlaps its foot.
    const int side = qMin(width(), height()) * 2 / 3;
    const QRectF face((width() - side) / 2.0, 2, side, side);
    QColor c = m_glyphColour.isValid() ? m_glyphColour : QColor(0, 83, 146);
    if (m_pressedShown)
        c = c.darker(150);
    p.setPen(QPen(c, 2));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(face);
    QFont f = font();
    f.setPixelSize(int(side * 0.55));
    f.setBold(true);
    p.setFont(f);
    p.drawText(face, Qt::AlignCenter, m_glyph);
}

void PictureButton::mousePressEvent(QMouseEvent *event)
{
    m_inside = true;
    const QPoint pos = event->position().toPoint();
    m_claimed = mouseDown ? mouseDown(pos.x(), pos.y()) : false;
    event->accept();
}

void PictureButton::mouseMoveEvent(QMouseEvent *event)
{
    // While a mouse button is held the toolkit gives no leave event: the
    // pointer leaving is seen in the moves.
    const bool inside = rect().contains(event->position().toPoint());
    // pointerLeft clears m_inside, so further moves outside do not report the exit again. Coming
    // back sets it without calling a hook.
    if (m_inside && !inside)
        pointerLeft();
    else if (inside)
        m_inside = true;
    event->accept();
}

void PictureButton::mouseReleaseEvent(QMouseEvent *event)
{
    // The claim is cleared before mouseUp runs, so a hook with its own event loop finds the press
    // finished.
    const bool claimed = m_claimed;
    m_claimed = false;
    // A claimed release outside the button still reaches mouseUp. Clearing m_inside keeps a later
    // leave event from calling mouseExit.
    if (!rect().contains(event->position().toPoint()))
        m_inside = false;
    event->accept();
    if (claimed && mouseUp) {
        const QPoint pos = event->position().toPoint();
        mouseUp(pos.x(), pos.y());
    }
}

void PictureButton::enterEvent(QEnterEvent *event)
{
    m_inside = true;
    QWidget::enterEvent(event);
}

void PictureButton::leaveEvent(QEvent *event)
{
    if (m_inside)
        pointerLeft();
    QWidget::leaveEvent(event);
}

void PictureButton::pointerLeft()
{
    m_inside = false;
    if (mouseExit)
        mouseExit();
}
