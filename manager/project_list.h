#pragma once
// The rows of the manager's project list, read from the program folder: one
// row per visible file, from the file's name and the amount line of its
// content. Window-free; the manager window puts the rows into its list.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ProjectList {

// Columns of a project row.
enum Column {
    StatusPicture = 0,
    Date = 1,
    Invoice = 2,
    Client = 3,
    Project = 4,
    Amount = 5,
    StatusCode = 6,
    Position = 7,
    Unused = 8,
    AmountCopy = 9,
    ColumnCount = 10
};

// The item data role under which a row's Position cell keeps the name of
// the file the row was read from. Cells change in place (a project window
// writes its status into its row), the file the row stands for does not.
inline constexpr int kFileNameRole = Qt::UserRole + 1;

// The items of the folder that give rows, in the order the file system lists
// them: every visible item that is not a folder, links resolved (a link
// whose target is gone gives none). Names only.
// A name that is not valid text in the system's encoding (a Latin-1 "é"
// from another system) could not be opened or saved again by the name
// shown: it gives no row and goes, as shown by unreadableName(), into
// `refused`.
QStringList projectFileNames(const QString &folder, QStringList *refused = nullptr);

// A file name's bytes as the user can read them: valid letters as they
// are, every byte that is not part of one as "\xNN".
QString unreadableName(const QByteArray &name);

// The ten cells of the row for a file name, its amount text and its
// position among the rows of one rebuild.
QStringList rowCells(const QString &fileName, const QString &amount, int position);

// The project file name a row stands for: cells 6, 1, 3, 4 and 2 joined by "|".
QString fileNameOfRow(const QStringList &cells);
QString fileNameOfCells(const QString &status, const QString &date, const QString &client, const QString &project,
                        const QString &invoice);

}
