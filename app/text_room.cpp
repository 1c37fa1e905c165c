#include "app/text_room.h"

#include <QFontMetrics>
#include <QLabel>

namespace TextRoom {

int textWidth(const QLabel *label)
{
    return QFontMetrics(label->font()).horizontalAdvance(label->text());
}

void setPixelSize(QLabel *label, int pixels)
{
    if (label->font().pixelSize() == pixels)
        return;
    QFont f = label->font();
    f.setPixelSize(pixels);
    label->setFont(f);
}

int fitWidth(QLabel *label, int width, int pixels)
{
    for (int size = pixels; size >= kSmallestPixels; --size) {
        setPixelSize(label, size);
        if (textWidth(label) <= width)
            break;
    }
    return textWidth(label);
}

}
