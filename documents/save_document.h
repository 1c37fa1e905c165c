#pragma once
// Saving a finished document where the user chooses, and opening it with
// the system afterwards.
#include <QString>

#include <functional>

class PdfPage;
class QWidget;

namespace Documents {

// Where the save dialogs of the invoice and the reports start: the invoice
// folder, or the desktop when none is set or it is gone.
QString startFolder();

// Shows the save dialog (no prompt, no file-type filter); on a chosen file
// writes the document there, whole or not at all, and opens it when `open`
// is true. A failed write is reported with "An exception was caught: " and
// the reason, and nothing is opened. Returns the saved file, or empty text
// when cancelled or failed.
QString saveDocument(QWidget *parent, PdfPage &document, const QString &title, const QString &suggestedName, bool open);

// Opening a saved document with the system's viewer. Tests put their own
// opener in place; an empty function puts the system's back. Returns the
// previous one.
using FileOpener = std::function<void(const QString &path)>;
FileOpener setFileOpener(FileOpener opener);
void openFile(const QString &path);

}
