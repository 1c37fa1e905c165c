#pragma once
// Two small controls of the project window's form: a filled rectangle with a
// border (optionally with rounded corners), used for the header band, the
// stopwatch panel and the totals band; and a canvas that shows a backdrop
// picture and reports mouse-down, mouse-up and mouse-exit.
#include <QColor>
#include <QWidget>
#include <functional>

class QPixmap;

class RectangleShape : public QWidget {
    Q_OBJECT
public:
    explicit RectangleShape(QWidget *parent, int cornerRadius = 0);

    QColor FillColor() const { return m_fill; }
    QColor BorderColor() const { return m_border; }
    void setFillColor(const QColor &c);
    void setBorderColor(const QColor &c);
    int cornerRadius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill = Qt::white;
    QColor m_border = Qt::black;
    int m_radius = 0;
};

class PictureCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PictureCanvas(QWidget *parent);

    // The picture drawn at the canvas's top-left corner; nullptr: none.
    // Kept by pointer so it can be compared with a named picture.
    const QPixmap *Backdrop() const { return m_backdrop; }
    void setBackdrop(const QPixmap *picture);

    std::function<void()> mouseDown;
    std::function<void()> mouseUp;
    std::function<void()> mouseExit;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    const QPixmap *m_backdrop = nullptr;
    bool m_inside = false;
    bool m_pressed = false;
};
