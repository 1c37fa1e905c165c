#pragma once
// The program's named pictures. Each accessor loads its picture from the
// application's resources on first use and hands out that same object from
// then on, so a control's picture can be compared with a named picture by
// identity. A picture that is not found gives nullptr and is sought again at
// the next call.
#include <QString>

class QFileInfo;
class QPixmap;

namespace Pictures {
const QPixmap *HourloomWords2();
const QPixmap *HourloomIconNoComputer2();
const QPixmap *HourloomIconNoComputer22();
const QPixmap *invoiceIconSM();
const QPixmap *invoiceIconSMDark2();
const QPixmap *invoiceIcon();
const QPixmap *FolderIconPlus48();
const QPixmap *FolderIconPlus48D();
const QPixmap *FolderIconMinus48();
const QPixmap *FolderIconMinus48D();
const QPixmap *reportPlain();
const QPixmap *reportPlain2D();
const QPixmap *UserPlus48();
const QPixmap *UserPlus48D();
const QPixmap *Userminus48();
const QPixmap *UserMinus48D();
const QPixmap *list();
const QPixmap *listD();
const QPixmap *importClient();
const QPixmap *importClientD();
const QPixmap *invoiceSent();
const QPixmap *invoiceSentD();
const QPixmap *FolderIconPlus128();
const QPixmap *clockIcon();
const QPixmap *holdIcon();
const QPixmap *sentIcon();
const QPixmap *overdueIcon();
const QPixmap *paidIcon();
const QPixmap *PlainFolderIcon();
const QPixmap *AppIcon();
const QPixmap *WebIcon();
const QPixmap *RTFIcon();
const QPixmap *PDFIcon();
const QPixmap *MusicIcon();
const QPixmap *EmailIcon();
const QPixmap *ImageIcon();
const QPixmap *PlainFileIcon();

namespace internal {
// The loader behind every accessor: fills an empty slot with the picture of
// that exact name from the resources, or leaves it empty when there is none.
const QPixmap *load(const QPixmap *&slot, const char *name);
// How many times the resources have been searched for a picture so far.
int lookups();
}
}

// The file type that stands for every file and folder dropped on a list.
struct FileType {
    QString name;
    QString extensions;
    QString macType;
    QString macCreator;
    QString mimeType;
    QString conformsTo;
    bool imported = false;
    QString uniformTypeIdentifier;

    // Whether a dropped item (file, folder or application bundle) is of this
    // type: a type without extensions takes every item, whatever its name.
    bool accepts(const QFileInfo &item) const;
};

namespace FileTypeGroup2 {
const FileType &AllFiles();
void _Initialize();
// The registered type of that name, ignoring letter case; nullptr when none.
const FileType *lookup(const QString &name);
}
