#pragma once
// Small controls of the project window's form: a filled rectangle with a
// border (optionally with rounded corners), used for the header band, the
// stopwatch panel and the totals band; and the canvas of a picture button.
#include "app/canvas.h"

#include <QColor>
#include <QWidget>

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

// A canvas acting as a picture button: besides what every canvas reports, it
// tells when the pointer leaves it while the button is held down (the
// toolkit keeps the pointer grabbed then and reports the leaving only after
// the release).
class PictureButtonCanvas : public Canvas {
    Q_OBJECT
public:
    using Canvas::Canvas;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_pressed = false;
    bool m_inside = false;
    bool m_exitReported = false;
};
