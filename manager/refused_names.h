#pragma once
// The files of a folder whose names are not valid text on this computer
// (ProjectList::projectFileNames leaves them out), told to the user.
#include <QString>
#include <QStringList>

class QWidget;

// Warns of `refused` unless it is the list told last, held in `told`; an
// empty list tells nothing. `explanation` takes the names, one a line, for
// its %1.
void tellRefusedNames(QWidget *parent, const QStringList &refused, QStringList &told, const QString &message,
                      const QString &explanation);
