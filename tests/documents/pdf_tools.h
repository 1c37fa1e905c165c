#pragma once
// Reading written PDFs back in the tests: their text and page facts, by
// the poppler command-line tools, and the drawing operations a document
// was made of.
#include "documents/pdf_page.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace PdfTools {

inline bool available()
{
    return !QStandardPaths::findExecutable("pdftotext").isEmpty()
        && !QStandardPaths::findExecutable("pdfinfo").isEmpty();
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

inline int pages(const QString &path) { return info(path, "Pages").toInt(); }

}

#define REQUIRE_PDF_TOOLS()                                                        \
    do {                                                                           \
        if (!PdfTools::available())                                                \
            QSKIP("pdftotext and pdfinfo (poppler-utils) are not installed");      \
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

inline bool has(const PdfPage &page, const QString &t) { return text(page, t).page >= 0; }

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
