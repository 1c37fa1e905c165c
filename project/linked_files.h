#pragma once
// Links from a project to files and folders anywhere on disk, listed on the
// project window's "Resources" tab: column 0 the item's display name (with a
// row picture), column 1 its native path (not shown). Only the link is kept;
// the item itself is never copied, moved or changed.
//
// Wiring in the project window:
//   resourceListbox = new ResourceListBox(tab);          // in place of ListBox
//   connect(resourceListbox, &ResourceListBox::dropObject, this, &SessionWindow::resourceListbox_DropObject);
//   void SessionWindow::resourceListbox_Open()        { LinkedFiles::setUpList(resourceListbox); }
//   void SessionWindow::resourceListbox_DropObject(const QMimeData *obj, Qt::DropAction)
//                                                     { LinkedFiles::addDroppedItem(resourceListbox, obj); }
//   void SessionWindow::resourceListbox_DoubleClick() { LinkedFiles::openSelected(resourceListbox, this); }
//   void SessionWindow::resourceListbox_Change()      { removeButton->setEnabled(resourceListbox->selectedRowCount() >
//   0); } void SessionWindow::removeButton_Action()         { LinkedFiles::removeSelected(resourceListbox);
//   removeButton->setEnabled(false); } const QPixmap *SessionWindow::getIcon(int row, bool isFolder)
//                                                     { return LinkedFiles::getIcon(resourceListbox, row, isFolder); }
//   restoring a link (loadProject):                  LinkedFiles::pictureForStoredLink(resourceListbox, row)
#include "app/list_box.h"

#include <QString>

class QMimeData;
class QPixmap;
class QWidget;
struct FileType;

// The list of linked items: a ListBox that takes files and folders dropped
// from the file browser. dropObject reports every drop the list accepted
// (files and folders of the accepted types, or dropped text); what it means is
// left to the window's handler.
class ResourceListBox : public ListBox {
    Q_OBJECT
public:
    explicit ResourceListBox(QWidget *parent);
    // Accept dropped files and folders of this type; AllFiles takes any.
    void acceptFileDrop(const FileType &type);
    // Accept dropped text as well.
    void acceptTextDrop();

signals:
    void dropObject(const QMimeData *obj, Qt::DropAction action);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool accepts(const QMimeData *data) const;
    bool m_files = false;
    bool m_text = false;
};

namespace LinkedFiles {

inline const QString kNotFound = QStringLiteral("The item was not found. It may have been moved or deleted.");

// Which picture a linked item gets.
enum class Picture { Folder, Web, RTF, PDF, Music, App, Email, Image, PlainFile };

// The second "."-separated field of a display name: "Report.PDF" -> "PDF",
// "archive.tar.gz" -> "tar", "README" -> "".
QString extensionOf(const QString &displayName);
// The picture for an item of that display name. Extensions compare without
// regard to case. A folder gets the plain folder picture unless its extension
// is "app"; files (and ".app" folders) by extension: webloc, rtf, pdf, mp3,
// app, eml; jpg, jpeg, png and tiff one image picture; anything else, no
// extension included, the plain file picture.
Picture pictureFor(const QString &displayName, bool isFolder);
// The named picture (Pictures::PDFIcon() etc.) of a Picture.
const QPixmap *pixmapOf(Picture picture);
// getIcon: the picture for the display name in column 0 of `row`.
const QPixmap *getIcon(const ListBox *list, int row, bool isFolder);

// The name of an item as the file browser shows it.
QString displayName(const QString &nativePath);

// Column set-up of the list: drops of any file or folder (AllFiles) and of
// text, rows 30 high, two columns with column 1 hidden, no heading, single
// selection, and the row shading of the money lists.
void setUpList(ResourceListBox *list);

// A drop: when it carries a file or folder, adds a row for the first of them
// (display name, native path, picture) and answers its index; otherwise adds
// nothing and answers -1. Nothing is saved.
int addDroppedItem(ListBox *list, const QMimeData *data);
// The same for an item given by its native path.
int addItem(ListBox *list, const QString &nativePath);

// The picture of a stored link: getIcon when its path leads to an existing
// item (folder or not as it is now), no picture when the item is gone. Sets
// the row's picture and answers it.
const QPixmap *pictureForStoredLink(ListBox *list, int row);

// Opens an item with the system (document in its application, folder in the
// file browser), never through a shell. A missing item shows kNotFound and
// answers false.
bool openItem(QWidget *parent, const QString &nativePath);
// Opens the selected row's item; nothing when no row is selected.
void openSelected(ListBox *list, QWidget *parent);
// Removes the selected row; the item on disk is not touched.
void removeSelected(ListBox *list);

}
