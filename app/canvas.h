#pragma once
// A canvas: a transparent control that shows a backdrop picture at its
// top-left corner and tells of mouse presses, releases and the pointer
// leaving it. The backdrop is kept as the pointer given, so that callers can
// compare it with a named picture by identity; nullptr shows nothing.
//
// While the mouse button is held the toolkit keeps the pointer grabbed and
// sends no leave event until the release, so a canvas tells the pointer
// leaving from the moves of a press, once, as a picture button needs.
#include <QWidget>

class QKeyEvent;
class QPainter;
class QPixmap;

// Picture buttons are pressed from the keyboard as push buttons are: Tab
// reaches them, a mark shows which one has the focus, and Space or Return
// presses it.
namespace KeyPress {
// Space, Return or Enter, without Ctrl, Alt or Meta, and not repeated.
bool pressesButton(const QKeyEvent *event);
// The focus mark: a rounded ring in the highlight colour, lined with white,
// just inside the control's edges.
void drawFocusMark(QWidget *control, QPainter &painter);
}

class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent);

    void setBackdrop(const QPixmap *picture);
    const QPixmap *backdrop() const { return m_backdrop; }

    // A canvas that serves as a picture button: reached with Tab, marked
    // while it has the focus, and pressed with Space or Return, which tells
    // a press and a release, and then the pointer leaving it.
    void setPressableByKeyboard(bool pressable);

signals:
    void mouseDown();
    void mouseUp();
    void mouseExit();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    const QPixmap *m_backdrop = nullptr;
    bool m_pressed = false;
    bool m_inside = false;
    bool m_exitReported = false;
};
