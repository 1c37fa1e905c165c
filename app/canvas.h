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

class QPixmap;

class Canvas : public QWidget {
    Q_OBJECT
public:
    explicit Canvas(QWidget *parent);

    void setBackdrop(const QPixmap *picture);
    const QPixmap *backdrop() const { return m_backdrop; }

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

private:
    const QPixmap *m_backdrop = nullptr;
    bool m_pressed = false;
    bool m_inside = false;
    bool m_exitReported = false;
};
