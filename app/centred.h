#pragma once
class QWidget;
// Moves a top-level window so that it stands in the middle of the main screen.
void centreOnMainScreen(QWidget *window);
