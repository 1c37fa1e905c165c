#include "project/label_room.h"

#include "app/canvas.h"
#include "app/form.h"
#include "app/text_room.h"
#include "project/session_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <array>

namespace {

// The form's text size, and the least room kept between two texts.
const int kFormPixels = 13;
const int kGap = 4;
const int kClientPixels = 18;
// The window may be this much narrower than its designer width, which
// brings the controls anchored to the right that much nearer the others.
const int kNarrowerBy = 10;

// Widens a label from its form width up to the next control on its line
// (10 nearer at the narrowest window), and makes its text smaller from
// `pixels` when even that is too narrow.
void widenUpTo(QLabel *label, const QWidget *next, int formWidth, int pixels)
{
    QRect r = Form::designRect(label);
    const int room = Form::designRect(next).x() - kNarrowerBy - kGap - r.x();
    const int width = TextRoom::fitWidth(label, room, pixels);
    r.setWidth(qBound(formWidth, width + 2, room));
    Form::setDesignRect(label, r);
}

}

namespace LabelRoom {

void fitRateRow(SessionWindow *w)
{
    // Form: "Rate:" at 238, the symbol right-aligned to 285, the field at 290
    // and "/hr." at 354 (to 383); the invoice button at 433 stands right of
    // them, at the narrowest window 10 nearer.
    const int rateRight = 238 + TextRoom::textWidth(w->Label2);
    const int room = 433 - kNarrowerBy - kGap - 383;
    TextRoom::setPixelSize(w->Label14, kFormPixels);
    int shift = qMax(0, rateRight + kGap + TextRoom::textWidth(w->Label14) - 285);
    if (shift > room) {
        shift = room;
        TextRoom::fitWidth(w->Label14, 285 + shift - rateRight - kGap, kFormPixels);
    }
    const int symbolLeft = qMin(270, rateRight + kGap);
    Form::setDesignRect(w->Label14, QRect(symbolLeft, 55, 285 + shift - symbolLeft, 20));
    Form::setDesignRect(w->rateField, QRect(290 + shift, 53, 59, 22));
    Form::setDesignRect(w->Label8, QRect(354 + shift, 55, 29, 20));
}

void fitTotals(SessionWindow *w)
{
    // Band coordinates: the band lies at 545; its texts at 13. The left pair
    // of totals keeps its distance to the left edge, the right pair to the
    // right edge, the visible band ending at 835.
    const int top = 13, height = 20, visibleRight = 835 - kGap;
    const std::array<QLabel *, 8> labels{w->Label1,  w->totalLabel,         w->Label6, w->totalFlatRateLabel,
                                         w->Label17, w->totalpaymentsLabel, w->Label7, w->grandTotalLabel};
    for (int pixels = kFormPixels;; --pixels) {
        for (QLabel *l : labels)
            TextRoom::setPixelSize(l, pixels);
        auto width = [](QLabel *l) { return TextRoom::textWidth(l); };
        // From the left: "Sessions Total:" where the form has it, its amount
        // after it, then "Flat Rates Total:" and its amount, moved along as
        // far as the amount before them needs.
        const QRect sessionsValue(123, top, qMax(76, width(w->totalLabel) + 2), height);
        const int flatShift = qMax(0, sessionsValue.x() + width(w->totalLabel) + kGap - (306 - width(w->Label6)));
        const QRect flatCaption(189 + flatShift, top, 117, height);
        const QRect flatValue(309 + flatShift, top, qMax(75, width(w->totalFlatRateLabel) + 2), height);
        const int leftEnd = flatValue.x() + width(w->totalFlatRateLabel);
        // From the right: the grand total ends inside the visible band,
        // "Grand Total:" before it, then the payments total and its caption.
        const int grandX = qMin(764, visibleRight - width(w->grandTotalLabel) - 2);
        const QRect grandValue(grandX, top, qMax(80, width(w->grandTotalLabel) + 2), height);
        const QRect grandCaption(grandX - 3 - 100, top, 100, height);
        const int paymentsEnd = grandCaption.right() + 1 - width(w->Label7) - kGap;
        const int paymentsX = qMin(510, paymentsEnd - width(w->totalpaymentsLabel) - 2);
        const QRect paymentsValue(paymentsX, top, qMax(80, width(w->totalpaymentsLabel) + 2), height);
        const QRect paymentsCaption(paymentsX - 5 - 100, top, 100, height);
        const int rightStart = paymentsCaption.right() + 1 - width(w->Label17);
        if (leftEnd + kGap + kNarrowerBy > rightStart && pixels > TextRoom::kSmallestPixels)
            continue;
        Form::setDesignRect(w->Label1, QRect(20, top, 100, height));
        Form::setDesignRect(w->totalLabel, sessionsValue);
        Form::setDesignRect(w->Label6, flatCaption);
        Form::setDesignRect(w->totalFlatRateLabel, flatValue);
        Form::setDesignRect(w->Label17, paymentsCaption);
        Form::setDesignRect(w->totalpaymentsLabel, paymentsValue);
        Form::setDesignRect(w->Label7, grandCaption);
        Form::setDesignRect(w->grandTotalLabel, grandValue);
        return;
    }
}

void fitTotalTime(SessionWindow *w)
{
    // Form: 110 wide; the Edit button is the next control on its line.
    widenUpTo(w->totalTimeLabel, w->EditButton, 110, kFormPixels);
}

void fitClientName(SessionWindow *w)
{
    // Form: 276 wide, 18 pixels; the invoice button is the next control on
    // its line.
    widenUpTo(w->clientNameLabel, w->invbtncanvas, 276, kClientPixels);
}

}
