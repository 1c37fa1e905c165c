#include "project/linked_files.h"

#include "app/dialogs.h"
#include "app/pictures.h"
#include "project/list_behaviours.h"

#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QMimeData>
#include <QUrl>

namespace {
// The local files and folders a drop carries, in their order.
QStringList localPaths(const QMimeData *data)
{
    // Null data and data without local items both give an empty list, which the callers take as
    // "no file here". Web addresses are passed over.
    QStringList paths;
    if (!data || !data->hasUrls())
        return paths;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths << QDir::toNativeSeparators(url.toLocalFile());
    return paths;
}
}

// ---- ResourceListBox ---------------------------------------------------------

ResourceListBox::ResourceListBox(QWidget *parent) : ListBox(parent, 2)
{
    setAcceptDrops(true);
    // In a scrolling view the drag events arrive at the viewport, so it has to accept drops as
    // well as the list itself.
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
}

void ResourceListBox::acceptFileDrop(const FileType &)
{
    // The one file type the program registers stands for every file and folder.
    m_files = true;
}

void ResourceListBox::acceptTextDrop()
{
    m_text = true;
}

bool ResourceListBox::accepts(const QMimeData *data) const
{
    if (!data)
        return false;
    // A dragged web address has no local path, so it can only get in as text. addDroppedItem then
    // finds no path and adds no row.
    if (m_files && !localPaths(data).isEmpty())
        return true;
    return m_text && data->hasText();
}

void ResourceListBox::dragEnterEvent(QDragEnterEvent *event)
{
    if (accepts(event->mimeData())) {
        // Copy is forced whatever the source proposes, since a source that is told "move" may
        // delete its item after the drop.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ResourceListBox::dragMoveEvent(QDragMoveEvent *event)
{
    if (accepts(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ResourceListBox::dropEvent(QDropEvent *event)
{
    if (!accepts(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The data belongs to the event and is valid only during this call, so receivers must be
    // connected directly and must not keep the pointer. The base class handler is not called,
    // which keeps the table from inserting cells of its own.
    emit dropObject(event->mimeData(), event->dropAction());
}

// ---- linked items ----------------------------------------------------------------

namespace LinkedFiles {

QString extensionOf(const QString &displayName)
{
    // A leading dot gives an empty first field, so ".profile" has the extension "profile".
    const QStringList fields = displayName.split(QLatin1Char('.'));
    return fields.size() > 1 ? fields.at(1) : QString();
}

Picture pictureFor(const QString &displayName, bool isFolder)
{
    const QString ext = extensionOf(displayName);
    auto is = [&ext](const char *e) { return ext.compare(QLatin1String(e), Qt::CaseInsensitive) == 0; };
    // Decided before the other extensions: a folder called "Notes.pdf" gets the folder picture,
    // while a folder "Mail.app" passes on to the App test below.
    if (isFolder && !is("app"))
        return Picture::Folder;
    if (is("webloc"))
        return Picture::Web;
    if (is("rtf"))
        return Picture::RTF;
    if (is("pdf"))
        return Picture::PDF;
    if (is("mp3"))
        return Picture::Music;
    if (is("app"))
        return Picture::App;
    if (is("eml"))
        return Picture::Email;
    if (is("jpg") || is("jpeg") || is("png") || is("tiff"))
        return Picture::Image;
    return Picture::PlainFile;
}

const QPixmap *pixmapOf(Picture picture)
{
    switch (picture) {
    case Picture::Folder:
        return Pictures::PlainFolderIcon();
    case Picture::Web:
        return Pictures::WebIcon();
    case Picture::RTF:
        return Pictures::RTFIcon();
    case Picture::PDF:
        return Pictures::PDFIcon();
    case Picture::Music:
        return Pictures::MusicIcon();
    case Picture::App:
        return Pictures::AppIcon();
    case Picture::Email:
        return Pictures::EmailIcon();
    case Picture::Image:
        return Pictures::ImageIcon();
    case Picture::PlainFile:
        return Pictures::PlainFileIcon();
    }
    return Pictures::PlainFileIcon();
}

const QPixmap *getIcon(const ListBox *list, int row, bool isFolder)
{
    // A null list gives an empty name, which ends in the folder or the plain file picture.
    const QString name = list ? list->cell(row, 0) : QString();
    return pixmapOf(pictureFor(name, isFolder));
}

QString displayName(const QString &nativePath)
{
    QString path = QDir::fromNativeSeparators(nativePath);
    // fileName() is empty for a path that ends in a slash, so "/home/docs/" is cut to "/home/docs"
    // and gives "docs". The size test preserves the root "/", which has no name and is returned as
    // the path itself.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? QDir::toNativeSeparators(path) : name;
}

void setUpList(ResourceListBox *list)
{
    if (!list)
        return;
    list->acceptFileDrop(FileTypeGroup2::AllFiles());
    list->acceptTextDrop();
    list->setDefaultRowHeight(30);
    list->horizontalHeader()->setVisible(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setColumnWidthsPercent({100, 0});
    ListBehaviours::installShading(list, ListBehaviours::Shading::SelectedColour);
}

int addItem(ListBox *list, const QString &nativePath)
{
    if (!list || nativePath.isEmpty())
        return -1;
    const int row = list->addRow({displayName(nativePath)});
    list->setCell(row, 1, nativePath);
    // Comes after addRow because getIcon reads the display name back from column 0 of the new row.
    list->setRowPicture(row, getIcon(list, row, QFileInfo(QDir::fromNativeSeparators(nativePath)).isDir()));
    return row;
}

int addDroppedItem(ListBox *list, const QMimeData *data)
{
    const QStringList paths = localPaths(data);
    if (paths.isEmpty())
        return -1;
    return addItem(list, paths.first());
}

const QPixmap *pictureForStoredLink(ListBox *list, int row)
{
    if (!list || row < 0 || row >= list->rowCount())
        return nullptr;
    const QString path = list->cell(row, 1);
    const QFileInfo info(QDir::fromNativeSeparators(path));
    const QPixmap *picture = !path.isEmpty() && info.exists() ? getIcon(list, row, info.isDir()) : nullptr;
    list->setRowPicture(row, picture);
    return picture;
}

bool openItem(QWidget *parent, const QString &nativePath)
{
    const QString path = QDir::fromNativeSeparators(nativePath);
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        Dialogs::message(parent, kNotFound);
        return false;
    }
    // The path is made absolute because a file URL can't express a relative one. True means that
    // the item existed and was handed to the system, not that an application has opened it.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
    return true;
}

void openSelected(ListBox *list, QWidget *parent)
{
    if (!list)
        return;
    const int row = list->firstSelectedRow();
    if (row < 0)
        return;
    openItem(parent, list->cell(row, 1));
}

void removeSelected(ListBox *list)
{
    if (!list)
        return;
    const int row = list->firstSelectedRow();
    if (row >= 0)
        list->removeListRow(row);
}

}
