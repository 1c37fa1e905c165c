/*
 * Turns the message from PdfPage about a missing face into a yes or no, warning over the parent.
 */
#include "documents/document_face.h"

#include "app/dialogs.h"
#include "documents/pdf_page.h"

namespace Documents {

bool faceInstalled(QWidget *parent)
{
    const QString missing = PdfPage::missingFaceMessage();
    if (missing.isEmpty())
        return true;
    Dialogs::warning(parent, missing);
    return false;
}

}
