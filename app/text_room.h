#pragma once
// Room for a label's text: how wide the text is in the label's font, and a
// font made smaller, down to a least size, until the text fits a width.
// The text itself is never changed, since other code reads it back.
class QLabel;

namespace TextRoom {

// The smallest pixel size a label is made to fit with.
inline constexpr int kSmallestPixels = 7;

// The width of the label's text in its current font, in pixels.
int textWidth(const QLabel *label);
// Gives the label its font at `pixels` in size, family and weight kept.
void setPixelSize(QLabel *label, int pixels);
// The label's font at the largest size from `pixels` down to
// kSmallestPixels at which its text fits `width`; kSmallestPixels when none
// does. Returns the text's width then.
int fitWidth(QLabel *label, int width, int pixels);

}
