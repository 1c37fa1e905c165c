#pragma once
// Room for the project window's texts that grow: the currency symbol beside
// "Rate:", the four totals beside their captions and the total time. Each
// stands where the form puts it while its text fits there; a longer text
// moves its neighbours along, and where the room runs out the texts are
// made smaller together, so that no text ever runs into another.
class SessionWindow;

namespace LabelRoom {

// "Rate:", the currency symbol, the rate field and "/hr.".
void fitRateRow(SessionWindow *w);
// The captions and amounts of the totals band.
void fitTotals(SessionWindow *w);
// The total time beside "Total Time: ".
void fitTotalTime(SessionWindow *w);
// The client's name, between "Client:" and the invoice button.
void fitClientName(SessionWindow *w);

}
