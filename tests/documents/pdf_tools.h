#pragma once
// Reading written PDFs back in the tests: their text and page facts, by
// the poppler command-line tools, and the drawing operations a document
// was made of.
#include "documents/pdf_page.h"

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace PdfTools {

inline bool available()
{
    for (const char *tool : {"pdftotext", "pdfinfo", "pdffonts", "pdfimages"})
        if (QStandardPaths::findExecutable(tool).isEmpty())
            return false;
    return true;
}

inline QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(20000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of the document (or of one page, counted from 1), in reading order.
inline QString text(const QString &path, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << "-layout" << path << "-";
    return run("pdftotext", args);
}

// A line of pdfinfo's report, e.g. "Pages" or "Page size".
inline QString info(const QString &path, const QString &key)
{
    for (const QString &line : run("pdfinfo", {path}).split('\n'))
        if (line.startsWith(key + ":"))
            return line.mid(key.size() + 1).trimmed();
    return {};
}

inline int pages(const QString &path)
{
    return info(path, "Pages").toInt();
}

// One word of the document as pdftotext places it: its page (from 1) and
// its box in points from the top-left corner of the page.
struct Word {
    int page = 0;
    QRectF box;
    QString text;
};

inline QList<Word> words(const QString &path)
{
    QList<Word> out;
    const QString html = run("pdftotext", {"-bbox", path, "-"});
    static const QRegularExpression tag(
        "<page |<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>");
    int page = 0;
    for (auto m = tag.globalMatch(html); m.hasNext();) {
        const QRegularExpressionMatch w = m.next();
        if (w.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        QString text = w.captured(5);
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&apos;", "'");
        text.replace("&amp;", "&");
        out.append({page,
                    QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                           QPointF(w.captured(3).toDouble(), w.captured(4).toDouble())),
                    text});
    }
    return out;
}

// The fonts of the document as pdffonts lists them.
struct Font {
    QString name;   // with the subset's tag, if any ("ABCDEF+NimbusSans-Regular")
    bool embedded = false;
};

inline QList<Font> fonts(const QString &path)
{
    QList<Font> out;
    const QStringList lines = run("pdffonts", {path}).split('\n', Qt::SkipEmptyParts);
    // name, type (one or more words), encoding, emb, sub, uni, object, generation
    for (const QString &line : lines.mid(2)) {
        const QStringList f = line.simplified().split(' ');
        if (f.size() >= 7)
            out.append({f.first(), f.at(f.size() - 5) == "yes"});
    }
    return out;
}

// The pictures of the document as pdfimages lists them.
struct Image {
    int page = 0;
    QSize pixels;
    int xPpi = 0, yPpi = 0;
    QString encoding;   // "jpeg" for JPEG, "image" for lossless (flate)
};

inline QList<Image> images(const QString &path)
{
    QList<Image> out;
    const QStringList lines = run("pdfimages", {"-list", path}).split('\n', Qt::SkipEmptyParts);
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    for (const QString &line : lines.mid(2)) {
        const QStringList f = line.simplified().split(' ');
        if (f.size() >= 14)
            out.append({f[0].toInt(), QSize(f[3].toInt(), f[4].toInt()), f[12].toInt(), f[13].toInt(), f[8]});
    }
    return out;
}

}

#define REQUIRE_PDF_TOOLS()                                                                                            \
    do {                                                                                                               \
        if (!PdfTools::available())                                                                                    \
            QSKIP("the poppler-utils tools (pdftotext, pdfinfo, pdffonts, pdfimages) are not installed");              \
    } while (false)

namespace Ops {

using Op = PdfPage::Op;

inline QList<Op> texts(const PdfPage &page)
{
    QList<Op> out;
    for (const Op &op : page.ops())
        if (op.kind == Op::Text)
            out << op;
    return out;
}

// The first text operation whose text is exactly `text`; kind Rect with
// page -1 when there is none.
inline Op text(const PdfPage &page, const QString &text)
{
    for (const Op &op : page.ops())
        if (op.kind == Op::Text && op.text == text)
            return op;
    Op none;
    none.kind = Op::Rect;
    none.page = -1;
    return none;
}

inline bool has(const PdfPage &page, const QString &t)
{
    return text(page, t).page >= 0;
}

inline QList<Op> ofKind(const PdfPage &page, Op::Kind kind)
{
    QList<Op> out;
    for (const Op &op : page.ops())
        if (op.kind == kind)
            out << op;
    return out;
}

inline QString where(const Op &op)
{
    return QString("page %1 at (%2, %3)").arg(op.page).arg(op.x).arg(op.y);
}

}
