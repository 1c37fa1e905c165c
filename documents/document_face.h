#pragma once
// The check every document makes before it is drawn: the documents are laid
// out in Helvetica's measures and are not made in any other face.
class QWidget;

namespace Documents {

// True when a Helvetica-metric face is installed; otherwise shows the one
// message that says so and which faces would do, and answers false.
bool faceInstalled(QWidget *parent);

}
