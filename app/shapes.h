#pragma once
// A filled rectangle with a one-point border, optionally with rounded
// corners: the header bands, panels and totals bands of the windows.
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
