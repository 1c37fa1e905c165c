#include "documents/pdf_page.h"

#include "app/safe_file.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>

PdfPage::PdfPage(Orientation orientation)
{
    m_buffer.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_buffer);
    m_writer->setResolution(72);   // one unit of the painter is one point
    const QPageLayout layout(QPageSize(QPageSize::Letter),
                             orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    m_writer->setPageLayout(layout);
    const QRectF page = m_writer->pageLayout().fullRectPoints();
    m_width = page.width();
    m_height = page.height();
    m_painter.begin(m_writer.get());
    m_painter.setRenderHint(QPainter::Antialiasing);
}

PdfPage::~PdfPage()
{
    if (m_painter.isActive())
        m_painter.end();
}

void PdfPage::setFont(const QString &family) { m_font = family; }
void PdfPage::setSize(qreal points) { m_size = points > 0 ? points : 1; }
void PdfPage::setBold(bool bold) { m_bold = bold; }
void PdfPage::setColour(const QColor &colour) { m_colour = colour; }

QFont PdfPage::currentFont() const
{
    QFont f(m_font);
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(m_size);
    f.setBold(m_bold);
    return f;
}

qreal PdfPage::lineHeight() const
{
    // The usual leading of 1.2 times the size, whatever face stands in for
    // the one asked for, so that lines stand where the layout expects them.
    return m_size * 1.2;
}

void PdfPage::beginDrawing()
{
    if (m_breakPending) {
        m_breakPending = false;
        m_writer->newPage();
        ++m_page;
    }
}

void PdfPage::applyPen()
{
    QPen pen(m_colour);
    pen.setWidthF(1);
    m_painter.setPen(pen);
}

void PdfPage::record(Op op)
{
    op.page = m_page;
    op.font = m_font;
    op.size = m_size;
    op.bold = m_bold;
    op.colour = m_colour;
    m_ops.append(op);
}

QStringList PdfPage::wrappedLines(const QString &text, qreal wrapWidth) const
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n|\u2028"));
    const QStringList lines = text.split(breaks);
    if (wrapWidth <= 0)
        return lines;
    const QFontMetricsF fm(currentFont(), m_writer.get());
    QStringList out;
    for (const QString &line : lines) {
        QString current;
        qsizetype i = 0;
        while (i < line.size()) {
            // the next word with the blanks in front of it
            qsizetype j = i;
            while (j < line.size() && line.at(j) == QLatin1Char(' '))
                ++j;
            while (j < line.size() && line.at(j) != QLatin1Char(' '))
                ++j;
            const QString word = line.mid(i, j - i);
            if (current.isEmpty() || fm.horizontalAdvance(current + word) <= wrapWidth) {
                current += word;
            } else {
                out.append(current);
                current = word;
                while (!current.isEmpty() && current.at(0) == QLatin1Char(' '))
                    current.remove(0, 1);   // a wrapped line starts with its word
            }
            // a single word wider than the width is broken where it must be
            auto oneCharacter = [&current] {
                return current.size() == 1 || (current.size() == 2 && current.at(0).isHighSurrogate());
            };
            while (!oneCharacter() && fm.horizontalAdvance(current) > wrapWidth) {
                qsizetype fit = current.size() - 1;
                while (fit > 1 && fm.horizontalAdvance(current.left(fit)) > wrapWidth)
                    --fit;
                if (current.at(fit).isLowSurrogate())
                    --fit;   // keep a two-unit character together
                if (fit < 1)
                    fit = current.at(0).isHighSurrogate() ? 2 : 1;
                out.append(current.left(fit));
                current.remove(0, fit);
            }
            i = j;
        }
        out.append(current);
    }
    return out;
}

qreal PdfPage::textWidth(const QString &text) const
{
    return QFontMetricsF(currentFont(), m_writer.get()).horizontalAdvance(text);
}

QString PdfPage::fitted(const QString &text, qreal width, const QString &mark) const
{
    const QFontMetricsF fm(currentFont(), m_writer.get());
    if (fm.horizontalAdvance(text) <= width)
        return text;
    qsizetype n = text.size();
    while (n > 0) {
        --n;
        if (n > 0 && text.at(n).isLowSurrogate())
            --n;
        const QString head = text.left(n) + mark;
        if (fm.horizontalAdvance(head) <= width)
            return head;
    }
    return {};
}

int PdfPage::lineCount(const QString &text, qreal wrapWidth) const
{
    return int(wrappedLines(text, wrapWidth).size());
}

void PdfPage::drawText(const QString &text, qreal x, qreal y, qreal wrapWidth)
{
    if (m_finished || text.isEmpty())
        return;
    beginDrawing();
    Op op;
    op.kind = Op::Text;
    op.x = x;
    op.y = y;
    op.text = text;
    op.wrapWidth = wrapWidth;
    record(op);

    const QFont f = currentFont();
    m_painter.setFont(f);
    applyPen();
    const qreal step = lineHeight();
    qreal baseline = y;
    for (const QString &line : wrappedLines(text, wrapWidth)) {
        if (!line.isEmpty())
            m_painter.drawText(QPointF(x, baseline), line);
        baseline += step;
    }
}

void PdfPage::fillRect(qreal x, qreal y, qreal width, qreal height)
{
    if (m_finished)
        return;
    beginDrawing();
    Op op;
    op.kind = Op::Rect;
    op.x = x;
    op.y = y;
    op.x2 = width;
    op.y2 = height;
    record(op);
    m_painter.fillRect(QRectF(x, y, width, height), m_colour);
}

void PdfPage::drawLine(qreal x1, qreal y1, qreal x2, qreal y2)
{
    if (m_finished)
        return;
    beginDrawing();
    Op op;
    op.kind = Op::Line;
    op.x = x1;
    op.y = y1;
    op.x2 = x2;
    op.y2 = y2;
    record(op);
    applyPen();
    m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PdfPage::drawPicture(const QImage &picture, qreal x, qreal y, qreal width, qreal height)
{
    if (m_finished || picture.isNull())
        return;
    beginDrawing();
    Op op;
    op.kind = Op::Picture;
    op.x = x;
    op.y = y;
    op.x2 = width;
    op.y2 = height;
    record(op);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.drawImage(QRectF(x, y, width, height), picture);
}

void PdfPage::nextPage()
{
    if (m_finished)
        return;
    // A break after a break that nothing followed still makes one page.
    m_breakPending = true;
}

QByteArray PdfPage::pdf()
{
    if (!m_finished) {
        m_finished = true;
        m_breakPending = false;
        m_painter.end();
        m_buffer.close();
    }
    return m_buffer.data();
}

bool PdfPage::save(const QString &path, QString *error)
{
    const QByteArray bytes = pdf();
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    if (bytes.isEmpty())
        return fail(QStringLiteral("the document could not be drawn."));
    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("it is a folder."));
    const SafeFile::Result written = SafeFile::replace(path, bytes);
    if (!written.ok)
        return fail(written.error);
    return true;
}
