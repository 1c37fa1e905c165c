#include "documents/save_document.h"

#include "app/dialogs.h"
#include "app/folders.h"
#include "app/globals.h"
#include "documents/pdf_page.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace Documents {

namespace {
FileOpener &installedOpener()
{
    static FileOpener opener;
    return opener;
}
}

QString startFolder()
{
    if (!gInvoiceFolder.isEmpty() && QFileInfo(gInvoiceFolder).isDir())
        return gInvoiceFolder;
    return Folders::desktop();
}

QString saveDocument(QWidget *parent, PdfPage &document, const QString &title, const QString &suggestedName, bool open)
{
    const QString path = Dialogs::saveFile(parent, title, QString(), startFolder(), suggestedName);
    if (path.isEmpty())
        return {};
    QString error;
    if (!document.save(path, &error)) {
        Dialogs::message(parent, QStringLiteral("An exception was caught: ") + error);
        return {};
    }
    if (const QStringList &missing = document.missingLetters(); !missing.isEmpty())
        Dialogs::warning(parent, QStringLiteral("Some characters could not be printed."),
                         QStringLiteral("No installed font can draw %1, so the document shows %2 in their place.")
                             .arg(missing.join(QStringLiteral(" ")), PdfPage::missingMark()));
    if (open)
        openFile(path);
    return path;
}

FileOpener setFileOpener(FileOpener opener)
{
    // Copied before the assignment, since installedOpener() returns a reference to the one stored
    // opener.
    FileOpener previous = installedOpener();
    installedOpener() = std::move(opener);
    return previous;
}

void openFile(const QString &path)
{
    if (const FileOpener &opener = installedOpener()) {
        opener(path);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

}
