#include "app/pictures.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QSvgRenderer>
#include <QtMath>

namespace {
int gLookups = 0;

// The finest pixel ratio among the screens, so a picture is drawn 1:1 on a
// plain screen and stays sharp on a high-resolution one.
qreal screenPixelRatio()
{
    qreal ratio = 1.0;
    for (const QScreen *screen : QGuiApplication::screens())
        ratio = qMax(ratio, screen->devicePixelRatio());
    return ratio;
}
}

namespace Pictures::internal {
// Pictures are vector drawings ":/pictures/<name>.svg" whose own width and
// height are the size in points of the place that shows them; each is drawn
// once into a pixmap of that logical size.
const QPixmap *load(const QPixmap *&slot, const char *name)
{
    if (slot)
        return slot;
    if (!qGuiApp)
        return nullptr;
    ++gLookups;
    const QString path = QStringLiteral(":/pictures/") + QLatin1String(name) + QStringLiteral(".svg");
    if (!QFile::exists(path))
        return nullptr;   // no picture of that name: none, and no message
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return nullptr;
    const QSize size = renderer.defaultSize();
    if (size.isEmpty())
        return nullptr;
    const qreal ratio = screenPixelRatio();
    QImage image(qCeil(size.width() * ratio), qCeil(size.height() * ratio), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        renderer.render(&painter);
    }
    auto *pixmap = new QPixmap(QPixmap::fromImage(image));   // kept for the whole run
    pixmap->setDevicePixelRatio(ratio);
    slot = pixmap;
    return slot;
}

int lookups()
{
    return gLookups;
}
}

// Each accessor keeps its own slot; the picture's name is fixed text.
#define HL_PICTURE(name)                                                                                               \
    const QPixmap *Pictures::name()                                                                                    \
    {                                                                                                                  \
        static const QPixmap *slot = nullptr;                                                                          \
        return internal::load(slot, #name);                                                                            \
    }

HL_PICTURE(HourloomWords2)
HL_PICTURE(HourloomIconNoComputer2)
HL_PICTURE(HourloomIconNoComputer22)
HL_PICTURE(invoiceIconSM)
HL_PICTURE(invoiceIconSMDark2)
HL_PICTURE(invoiceIcon)
HL_PICTURE(FolderIconPlus48)
HL_PICTURE(FolderIconPlus48D)
HL_PICTURE(FolderIconMinus48)
HL_PICTURE(FolderIconMinus48D)
HL_PICTURE(reportPlain)
HL_PICTURE(reportPlain2D)
HL_PICTURE(UserPlus48)
HL_PICTURE(UserPlus48D)
HL_PICTURE(Userminus48)
HL_PICTURE(UserMinus48D)
HL_PICTURE(list)
HL_PICTURE(listD)
HL_PICTURE(importClient)
HL_PICTURE(importClientD)
HL_PICTURE(invoiceSent)
HL_PICTURE(invoiceSentD)
HL_PICTURE(FolderIconPlus128)
HL_PICTURE(clockIcon)
HL_PICTURE(holdIcon)
HL_PICTURE(sentIcon)
HL_PICTURE(overdueIcon)
HL_PICTURE(paidIcon)
HL_PICTURE(PlainFolderIcon)
HL_PICTURE(AppIcon)
HL_PICTURE(WebIcon)
HL_PICTURE(RTFIcon)
HL_PICTURE(PDFIcon)
HL_PICTURE(MusicIcon)
HL_PICTURE(EmailIcon)
HL_PICTURE(ImageIcon)
HL_PICTURE(PlainFileIcon)

#undef HL_PICTURE

bool FileType::accepts(const QFileInfo &item) const
{
    if (!item.exists())
        return false;
    if (extensions.trimmed().isEmpty())
        return true;
    const QString suffix = QStringLiteral(".") + item.suffix();
    const QStringList allowed = extensions.split(QStringLiteral(";"), Qt::SkipEmptyParts);
    for (const QString &ext : allowed)
        if (ext.trimmed().compare(suffix, Qt::CaseInsensitive) == 0)
            return true;
    return false;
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

// Defines the group's one type. Registering it is being in this list: from
// then on lookup() finds it by name.
void _Initialize()
{
    if (!all().isEmpty())
        return;
    FileType t;
    t.name = QStringLiteral("AllFiles");
    t.extensions = QString();
    t.macType = QString();
    t.macCreator = QString();
    t.mimeType = QString();
    t.imported = true;
    t.conformsTo = QString();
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
