#pragma once
// Shared by the document tests that make documents through the windows:
// nothing opened in the system's viewer, a click on a picture button, and
// a camera's photo to choose as header picture.
#include "documents/save_document.h"

#include <QImage>
#include <QRandomGenerator>
#include <QTest>
#include <QWidget>

namespace DocumentFixture {

// While it lives, a saved document is not opened with the system.
struct NoOpening {
    Documents::FileOpener previous;
    NoOpening()
    {
        previous = Documents::setFileOpener([](const QString &) {});
    }
    ~NoOpening() { Documents::setFileOpener(previous); }
};

// Pressed and released over the button, as the user clicks it.
inline void click(QWidget *button)
{
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(10, 10));
}

// A camera's photo: smooth colours with grain.
inline QImage photo(QSize pixels)
{
    QImage image(pixels, QImage::Format_RGB32);
    QRandomGenerator grain(7);
    for (int y = 0; y < pixels.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) {
            const int g = int(grain.bounded(24));
            line[x] = qRgb((x * 200 / pixels.width() + g) % 256, (y * 200 / pixels.height() + g) % 256, 90 + g);
        }
    }
    return image;
}

}
