#include "app/pictures.h"

#include <QFile>
#include <QList>
#include <QPixmap>

namespace {
// Loads ":/pictures/<name>.png" once; an empty slot looks again next time.
const QPixmap *load(const QPixmap *&slot, const char *name)
{
    if (slot)
        return slot;
    const QString path = QStringLiteral(":/pictures/") + QLatin1String(name) + QStringLiteral(".png");
    if (!QFile::exists(path))
        return nullptr;
    QPixmap pm(path);
    if (pm.isNull())
        return nullptr;
    slot = new QPixmap(pm);   // lives for the whole run
    return slot;
}
}

namespace Pictures {
const QPixmap *HourloomWords2()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "HourloomWords2");
}
const QPixmap *HourloomIconNoComputer2()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "HourloomIconNoComputer2");
}
const QPixmap *HourloomIconNoComputer22()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "HourloomIconNoComputer22");
}
const QPixmap *invoiceIconSM()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "invoiceIconSM");
}
const QPixmap *invoiceIconSMDark2()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "invoiceIconSMDark2");
}
const QPixmap *invoiceIcon()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "invoiceIcon");
}
const QPixmap *FolderIconPlus48()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "FolderIconPlus48");
}
const QPixmap *FolderIconPlus48D()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "FolderIconPlus48D");
}
const QPixmap *FolderIconMinus48()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "FolderIconMinus48");
}
const QPixmap *FolderIconMinus48D()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "FolderIconMinus48D");
}
const QPixmap *reportPlain()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "reportPlain");
}
const QPixmap *reportPlain2D()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "reportPlain2D");
}
const QPixmap *UserPlus48()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "UserPlus48");
}
const QPixmap *UserPlus48D()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "UserPlus48D");
}
const QPixmap *Userminus48()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "Userminus48");
}
const QPixmap *UserMinus48D()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "UserMinus48D");
}
const QPixmap *list()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "list");
}
const QPixmap *listD()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "listD");
}
const QPixmap *importClient()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "importClient");
}
const QPixmap *importClientD()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "importClientD");
}
const QPixmap *FolderIconPlus128()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "FolderIconPlus128");
}
const QPixmap *clockIcon()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "clockIcon");
}
const QPixmap *holdIcon()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "holdIcon");
}
const QPixmap *sentIcon()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "sentIcon");
}
const QPixmap *overdueIcon()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "overdueIcon");
}
const QPixmap *paidIcon()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "paidIcon");
}
const QPixmap *PlainFolderIcon()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "PlainFolderIcon");
}
const QPixmap *AppIcon()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "AppIcon");
}
const QPixmap *WebIcon()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "WebIcon");
}
const QPixmap *RTFIcon()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "RTFIcon");
}
const QPixmap *PDFIcon()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "PDFIcon");
}
const QPixmap *MusicIcon()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "MusicIcon");
}
const QPixmap *EmailIcon()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "EmailIcon");
}
const QPixmap *ImageIcon()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "ImageIcon");
}
const QPixmap *PlainFileIcon()
{
    static const QPixmap *slot = nullptr;
    return load(slot, "PlainFileIcon");
}
}

namespace FileTypeGroup2 {
namespace {
QList<FileType> &all()
{
    static QList<FileType> types;
    return types;
}
}

const FileType &AllFiles()
{
    if (all().isEmpty())
        _Initialize();
    return all().first();
}

void _Initialize()
{
    if (!all().isEmpty())
        return;
    FileType t;
    t.name = QStringLiteral("AllFiles");
    t.imported = true;
    all().append(t);
}

const FileType *lookup(const QString &name)
{
    for (const FileType &t : all())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}
}
