#pragma once
// The invoice header image: a picture file of the user's, kept as a copy in
// the data folder under the file's own name so that it is there again at the
// next start; the preferences keep the copy's file name.
//
// A copy is never written over and never deleted. When the data folder
// already holds an item of the chosen file's name, that item is used as it is
// when it is the same file or holds the same bytes; otherwise the new copy
// gets a free name ("logo (2).png"), so that the picture chosen is the one
// the next start finds. The data folder's own files ("Preferences",
// "Clients") are never taken for a copy.
#include <QByteArray>
#include <QImage>
#include <QString>

namespace HeaderImage {

struct Choice {
    bool ok = false;
    QImage image;    // the picture read from the chosen file, full size
    QString name;    // the copy's file name inside the data folder
    QString error;   // not ok: why (empty when the file is no picture)
    bool notAPicture = false;
};

// The name the copy of `fileName` takes in dataFolder holding `bytes`: the
// file's own name when that is free or already holds the same bytes,
// otherwise the first free "name (n).ext".
QString copyName(const QString &dataFolder, const QString &fileName, const QByteArray &bytes);

// Reads the chosen file as a picture and makes its copy in dataFolder
// (atomically). Nothing is written when the file is no picture.
Choice choose(const QString &chosenPath, const QString &dataFolder);

// The preview's scale factor for a w by h picture in a W by H preview: the
// picture fills one of the two directions and lies inside the other.
double previewScale(int w, int h, int W, int H);

}
