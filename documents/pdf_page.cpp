#include "documents/pdf_page.h"

#include "app/safe_file.h"
#include "documents/document_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QRegularExpression>
#include <QtMath>

#include <cmath>
#include <limits>

namespace {

const QString &kCutMark = DocumentText::kCutMark;
const qreal kSmallestSize = PdfPage::kSmallestWholeSize;

const QStringList &usualHelveticaFaces()
{
    static const QStringList faces{QStringLiteral("Helvetica"),       QStringLiteral("Nimbus Sans"),
                                   QStringLiteral("Nimbus Sans L"),   QStringLiteral("TeX Gyre Heros"),
                                   QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
    return faces;
}

// Returned by reference so that the setter can assign to it; the list is shared by all pages.
// Empty means that none were chosen.
QStringList &chosenHelveticaFaces()
{
    static QStringList faces;
    return faces;
}

// A family name without the foundry the font database may add ("Nimbus
// Sans [urw]").
QString withoutFoundry(const QString &family)
{
    // In "Nimbus Sans [urw]" the bracket is found at 11, which leaves "Nimbus Sans". A name that
    // begins with it is kept, as cutting would leave nothing.
    const qsizetype bracket = family.indexOf(QStringLiteral(" ["));
    return bracket > 0 && family.endsWith(QLatin1Char(']')) ? family.left(bracket) : family;
}

// The installed family of that name, as the font database spells it.
QString installedFamily(const QString &family)
{
    for (const QString &f : QFontDatabase::families()) {
        const QString name = withoutFoundry(f);
        if (name.compare(family, Qt::CaseInsensitive) == 0)
            return name;
    }
    return {};
}

QString resolvedFamily(const QString &family)
{
    // Asks the platform's font matching, not the list of families: QFontInfo tells which face was
    // really picked, and that may be a substitute.
    QFont f(family);
    f.setStyleHint(QFont::SansSerif);
    return withoutFoundry(QFontInfo(f).family());
}

bool isHelvetica(const QString &family)
{
    // An empty family counts as Helvetica, so it is never looked up by an empty name.
    return family.isEmpty() || family.compare(QStringLiteral("Helvetica"), Qt::CaseInsensitive) == 0;
}

// A text as it is measured and drawn: a tab is a blank, so that what is
// measured is what is drawn.
QString withBlanksForTabs(const QString &text)
{
    if (!text.contains(QLatin1Char('\t')))
        return text;
    QString s = text;
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return s;
}

// How far the sum of the characters' advances may be from a text's width.
const qreal kKerningDoubt = 1;

// Pieces of a text that each end after a natural break: "@", ".", "-" or a
// blank.
QStringList breakPieces(const QString &text)
{
    QStringList pieces;
    QString current;
    for (const QChar c : text) {
        current += c;
        // The break character stays with the piece it ends, so the pieces joined give the text
        // back: "a.b@c" becomes "a.", "b@" and "c".
        if (c == QLatin1Char('@') || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char(' ')) {
            pieces.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        pieces.append(current);
    return pieces;
}

}

QStringList PdfPage::helveticaFaces()
{
    return chosenHelveticaFaces().isEmpty() ? usualHelveticaFaces() : chosenHelveticaFaces();
}

void PdfPage::setHelveticaFaces(const QStringList &faces)
{
    // An empty list brings the usual faces back. A page that already exists keeps the face its
    // constructor resolved.
    chosenHelveticaFaces() = faces;
}

QString PdfPage::helveticaFace()
{
    for (const QString &face : helveticaFaces()) {
        const QString installed = installedFamily(face);
        if (!installed.isEmpty())
            return installed;
    }
    return {};
}

QString PdfPage::missingFaceMessage()
{
    // An empty message is the sign that a face was found, and faceInstalled relies on it.
    if (!helveticaFace().isEmpty())
        return {};
    return QStringLiteral("No font with the measures of Helvetica is installed (%1), so the document cannot "
                          "be laid out as it should. Install one of them (on Debian and Ubuntu the package "
                          "fonts-urw-base35 holds Nimbus Sans) and make the document again.")
        .arg(helveticaFaces().join(QStringLiteral(", ")));
}

QString PdfPage::printedFamily(const QString &family)
{
    const QString helvetica = helveticaFace();
    const QString fallback = helvetica.isEmpty() ? QStringLiteral("Helvetica") : helvetica;
    if (isHelvetica(family))
        return fallback;
    const QString installed = installedFamily(family);
    if (!installed.isEmpty())
        return installed;
    // A face the platform names as like the one asked for (as it does for
    // "Times" or "Courier") stands in for it; one it only falls back on
    // for any name does not.
    const QString like = resolvedFamily(family);
    // The made-up name shows what the platform picks for anything unknown. A family that resolves
    // to that same face has not really been matched.
    if (!like.isEmpty() && like != resolvedFamily(QStringLiteral("Hourloom no such face"))
        && !installedFamily(like).isEmpty())
        return like;
    return fallback;
}

PdfPage::PdfPage(Orientation orientation) : m_face(printedFamily(QStringLiteral("Helvetica")))
{
    m_buffer.open(QIODevice::WriteOnly);
    m_writer = std::make_unique<QPdfWriter>(&m_buffer);
    m_writer->setResolution(72);   // one unit of the painter is one point
    const QPageLayout layout(QPageSize(QPageSize::Letter),
                             orientation == Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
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
    // A document whose bytes were never asked for still has an active painter, which must end
    // before the writer and the buffer under it go.
    if (m_painter.isActive())
        m_painter.end();
}

void PdfPage::setFont(const QString &family)
{
    // Without the reset, widths would go on being measured in the old face. Setting the same
    // family again keeps the cache.
    if (family != m_font)
        m_metrics.reset();
    m_font = family;
}

void PdfPage::setSize(qreal points)
{
    // QFont takes no size of zero or below, and a negative header size from the settings would get
    // this far.
    const qreal size = points > 0 ? points : 1;
    if (size != m_size)
        m_metrics.reset();
    m_size = size;
}

void PdfPage::setBold(bool bold)
{
    if (bold != m_bold)
        m_metrics.reset();
    m_bold = bold;
}
void PdfPage::setColour(const QColor &colour)
{
    m_colour = colour;
}

// Measures for the PDF writer and not for the screen, so widths are in points of the page. The
// reference holds only until the font, size or weight changes.
const QFontMetricsF &PdfPage::metrics() const
{
    if (!m_metrics)
        m_metrics.emplace(currentFont(), m_writer.get());
    return *m_metrics;
}

QFont PdfPage::currentFont() const
{
    // Resolving a family searches the font database, so each name is resolved once per document
    // and kept in m_printed.
    auto printed = m_printed.constFind(m_font);
    if (printed == m_printed.constEnd())
        printed = m_printed.insert(m_font, isHelvetica(m_font) ? m_face : printedFamily(m_font));
    QFont f(*printed);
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

// Must run before record, which stamps the op with m_page; otherwise the first drawing after a
// break would be recorded on the page before.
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

// The caller fills in kind, place and text, and the state in force is added here. The font kept is
// the family asked for, not the face that prints it.
void PdfPage::record(Op op)
{
    op.page = m_page;
    op.font = m_font;
    op.size = m_size;
    op.bold = m_bold;
    op.colour = m_colour;
    m_ops.append(op);
}

QList<qreal> PdfPage::asciiPrefix(const QString &text) const
{
    QList<qreal> prefix;
    for (const QChar c : text)
        if (c.unicode() >= 0x80)
            return prefix;
    // the advances of a font at a size are asked for once: a text drawn
    // smaller goes back and forth between sizes
    const QString key = m_font + QChar(u'|') + QString::number(m_size) + (m_bold ? QChar(u'b') : QChar(u'r'));
    auto advances = m_asciiAdvances.find(key);
    if (advances == m_asciiAdvances.end()) {
        const QFontMetricsF &fm = metrics();
        QList<qreal> all;
        all.reserve(0x80);
        for (char16_t c = 0; c < 0x80; ++c)
            all.append(fm.horizontalAdvance(QChar(c)));
        advances = m_asciiAdvances.insert(key, all);
    }
    const QList<qreal> &of = *advances;
    prefix.reserve(text.size() + 1);
    prefix.append(0);
    for (const QChar c : text)
        prefix.append(prefix.last() + of.at(c.unicode()));
    return prefix;
}

QStringList PdfPage::wrappedLines(const QString &text, qreal wrapWidth) const
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n|\u2028"));
    const QStringList lines = text.split(breaks);
    if (wrapWidth <= 0)
        return lines;
    // measured as drawn: a letter no face has takes the mark's width
    const QFontMetricsF &fm = metrics();
    const bool marked = asDrawn(text) != text;
    auto advance = [&](const QString &s) { return fm.horizontalAdvance(marked ? asDrawn(s) : s); };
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
            if (current.isEmpty() || advance(current + word) <= wrapWidth) {
                current += word;
            } else {
                out.append(current);
                current = word;
                while (!current.isEmpty() && current.at(0) == QLatin1Char(' '))
                    current.remove(0, 1);   // a wrapped line starts with its word
            }
            // a single word wider than the width is broken where it must be,
            // between letters: the longest head that fits, found by halving
            while (advance(current) > wrapWidth) {
                // an ASCII word is cut where its summed advances say, checked
                // by its measured width: a few measures for each line
                if (const QList<qreal> prefix = asciiPrefix(current); !prefix.isEmpty()) {
                    qsizetype cut = 1;
                    while (cut + 1 < current.size() && prefix.at(cut + 1) <= wrapWidth - kKerningDoubt)
                        ++cut;
                    while (cut + 1 < current.size() && advance(current.left(cut + 1)) <= wrapWidth)
                        ++cut;
                    while (cut > 1 && advance(current.left(cut)) > wrapWidth)
                        --cut;
                    out.append(current.left(cut));
                    current.remove(0, cut);
                    continue;
                }
                const QList<qsizetype> ends = DocumentText::letterEnds(current);
                if (ends.size() <= 1)
                    break;                                    // one letter wider than the width stays whole
                qsizetype fits = 0, wide = ends.size() - 1;   // counts of letters
                while (wide - fits > 1) {
                    const qsizetype mid = (fits + wide) / 2;
                    if (advance(current.left(ends.at(mid - 1))) <= wrapWidth)
                        fits = mid;
                    else
                        wide = mid;
                }
                const qsizetype cut = ends.at(qMax<qsizetype>(fits, 1) - 1);
                out.append(current.left(cut));
                current.remove(0, cut);
            }
            i = j;
        }
        out.append(current);
    }
    return out;
}

qreal PdfPage::textWidth(const QString &text) const
{
    return metrics().horizontalAdvance(asDrawn(text));
}

QString PdfPage::fitted(const QString &given, qreal width, const QString &mark) const
{
    // The head is of the text as given and measured as it is drawn, so that
    // only the letters that are drawn are noted as missing when they are.
    const QString text = withBlanksForTabs(given);
    const bool marked = asDrawn(text) != text;
    const QFontMetricsF &fm = metrics();
    auto measured = [&](const QString &s) { return fm.horizontalAdvance(marked ? asDrawn(s) : s); };
    if (measured(text) <= width)
        return text;
    // blanks at the end are no part of what is cut: dropping only them
    // shows no mark
    qsizetype visible = text.size();
    while (visible > 0 && text.at(visible - 1).isSpace())
        --visible;
    const QString shown = text.left(visible);
    if (measured(shown) <= width)
        return shown;
    // the longest head of whole letters that fits, found by halving: a
    // longer head is never narrower
    const QList<qsizetype> ends = DocumentText::letterEnds(shown);
    auto head = [&](qsizetype letters) { return shown.left(letters > 0 ? ends.at(letters - 1) : 0) + mark; };
    qsizetype fits = -1, wide = ends.size();
    while (wide - fits > 1) {
        const qsizetype mid = (fits + wide) / 2;
        if (measured(head(qMax<qsizetype>(mid, 0))) <= width)
            fits = mid;
        else
            wide = mid;
    }
    return fits < 0 ? QString() : head(fits);
}

QStringList PdfPage::lines(const QString &text, qreal wrapWidth) const
{
    return wrappedLines(withBlanksForTabs(text), wrapWidth);
}

int PdfPage::lineCount(const QString &text, qreal wrapWidth) const
{
    return int(wrappedLines(withBlanksForTabs(text), wrapWidth).size());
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

    const QFont f = currentFont();
    const QFontMetricsF &fm = metrics();
    // every letter drawn goes through the same note of those no face has
    QStringList lines = wrappedLines(withBlanksForTabs(text), wrapWidth);
    for (QString &line : lines) {
        line = asDrawn(line, true);
        op.width = qMax(op.width, fm.horizontalAdvance(line));
    }
    op.lines = int(lines.size());
    record(op);

    m_painter.setFont(f);
    applyPen();
    const qreal step = lineHeight();
    qreal baseline = y;
    for (const QString &line : lines) {
        if (!line.isEmpty())
            m_painter.drawText(QPointF(x, baseline), line);
        baseline += step;
    }
}

namespace {
// One face of each installed family, the face a family asked for first.
const QList<QRawFont> &installedFaces()
{
    static const QList<QRawFont> faces = [] {
        QList<QRawFont> all;
        for (const QString &family : QFontDatabase::families()) {
            if (QFontDatabase::isPrivateFamily(family))
                continue;
            QRawFont face = QRawFont::fromFont(QFont(family));
            if (face.isValid())
                all.append(face);
        }
        return all;
    }();
    return faces;
}
}

namespace {
// A selector that asks for a letter's text or emoji look draws nothing of
// its own: the letter before it prints as the face draws it.
bool isVariationSelector(char32_t c)
{
    return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}
}

QString PdfPage::missingMark()
{
    return QString(QChar(0xFFFD));
}

bool PdfPage::drawable(const QString &letter) const
{
    // a letter of blanks, joiners and selectors only draws nothing of its own
    bool visible = false;
    for (const char32_t c : letter.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category != QChar::Separator_Space && category != QChar::Other_Format && category != QChar::Other_Control
            && category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing)
            visible = true;
    }
    if (!visible)
        return true;
    // every installed face is asked, whatever the current one: the answer
    // depends on the letter only
    const auto known = m_drawable.constFind(letter);
    if (known != m_drawable.constEnd())
        return *known;
    // every character that shows needs a face with an outline for it: a
    // face of colour bitmaps draws nothing a PDF can show
    bool can = true;
    for (const char32_t c : letter.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Separator_Space || category == QChar::Other_Format || category == QChar::Other_Control
            || isVariationSelector(c))
            continue;
        bool outlined = false;
        for (const QRawFont &face : installedFaces()) {
            if (!face.supportsCharacter(c))
                continue;
            const QList<quint32> glyphs = face.glyphIndexesForString(QString::fromUcs4(&c, 1));
            if (!glyphs.isEmpty() && glyphs.first() != 0 && !face.pathForGlyph(glyphs.first()).isEmpty()) {
                outlined = true;
                break;
            }
        }
        if (!outlined) {
            can = false;
            break;
        }
    }
    m_drawable.insert(letter, can);
    return can;
}

QString PdfPage::asDrawn(const QString &given, bool drawn) const
{
    const QString text = withBlanksForTabs(given);
    bool plain = true;
    for (const QChar c : text)
        if (c.unicode() >= 0x80) {
            plain = false;
            break;
        }
    if (plain)
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype start = 0;
    for (const qsizetype end : DocumentText::letterEnds(text)) {
        const QString letter = text.mid(start, end - start);
        start = end;
        if (letter.size() == 1 && letter.at(0).unicode() < 0x80) {
            out += letter;
            continue;
        }
        if (drawable(letter)) {
            out += letter;
            continue;
        }
        out += missingMark();
        if (drawn && !m_missing.contains(letter))
            m_missing.append(letter);
    }
    return out;
}

void PdfPage::drawRow(const QStringList &given, qreal x, qreal y)
{
    QStringList cells;
    for (const QString &cell : given)
        cells.append(asDrawn(cell, true));
    const QString line = cells.join(QString());
    if (m_finished || line.isEmpty())
        return;
    beginDrawing();
    const QFontMetricsF &fm = metrics();
    Op op;
    op.kind = Op::Text;
    op.x = x;
    op.y = y;
    op.text = given.join(QString());
    op.width = fm.horizontalAdvance(line);
    op.lines = 1;
    record(op);

    m_painter.setFont(currentFont());
    applyPen();
    QString before;
    for (const QString &cell : cells) {
        if (!cell.trimmed().isEmpty())
            m_painter.drawText(QPointF(x + fm.horizontalAdvance(before), y), cell);
        before += cell;
    }
}

void PdfPage::drawFitted(const QString &text, qreal x, qreal y, qreal width)
{
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n|\u2028"));
    QStringList lines = text.split(breaks);
    for (QString &line : lines)
        line = fitted(line, width, kCutMark);
    drawText(lines.join(QLatin1Char('\n')), x, y);
}

QStringList PdfPage::wholeLines(const QString &given, qreal width)
{
    // Measures are what a long text costs: an ASCII text is measured by the
    // sums of its characters' advances, and measured whole only where they
    // leave it in doubt, so that the cost stays linear in its length. The
    // lines are of the text as given (tabs as blanks), measured as drawn.
    const QString text = withBlanksForTabs(given);
    QList<qreal> prefix;
    auto wider = [&](qreal w) {
        prefix = asciiPrefix(text);
        if (!prefix.isEmpty() && prefix.last() > w + kKerningDoubt)
            return true;
        if (!prefix.isEmpty() && prefix.last() < w - kKerningDoubt)
            return false;
        return textWidth(text) > w;
    };
    const qreal size = m_size;
    const qreal smallest = qMin(size, kSmallestSize);
    if (wider(width)) {
        // the size that fits, to the half point below, then checked
        const qreal natural = prefix.isEmpty() ? textWidth(text) : prefix.last();
        setSize(qMax(smallest, std::floor(2 * size * width / natural) / 2));
        while (m_size > smallest && wider(width))
            setSize(qMax(smallest, m_size - 0.5));
    }
    if (!wider(width))
        return {text};
    // each piece measured once: a line's width is the sum of its pieces'
    QStringList lines;
    QString current;
    qreal currentWidth = 0;
    qsizetype at = 0;
    auto endLine = [&] {
        // a piece wider than the width on its own is broken where it must be
        if (currentWidth > width - kKerningDoubt || prefix.isEmpty())
            lines.append(wrappedLines(current.trimmed(), width));
        else
            lines.append(current.trimmed());
    };
    const qreal blank = textWidth(QStringLiteral(" "));
    for (const QString &piece : breakPieces(text)) {
        const qreal pieceWidth = prefix.isEmpty() ? textWidth(piece) : prefix.at(at + piece.size()) - prefix.at(at);
        at += piece.size();
        const qreal sum = currentWidth + pieceWidth;
        const bool fits = current.isEmpty() || sum <= width - kKerningDoubt
            || (sum <= width + kKerningDoubt + blank && textWidth((current + piece).trimmed()) <= width);
        if (fits) {
            current += piece;
            currentWidth = sum;
            continue;
        }
        endLine();
        current = piece;
        currentWidth = pieceWidth;
    }
    endLine();
    return lines;
}

qreal PdfPage::drawWhole(const QString &text, qreal x, qreal y, qreal width)
{
    return drawWholeWithin(text, x, y, width, std::numeric_limits<qreal>::max());
}

qreal PdfPage::drawWholeWithin(const QString &text, qreal x, qreal y, qreal width, qreal lowest)
{
    if (text.isEmpty())
        return 0;
    const qreal size = m_size;
    QStringList lines = wholeLines(text, width);
    const qreal steps = std::floor((lowest - y) / lineHeight() + 1e-9);
    const qsizetype room = steps >= qreal(lines.size()) ? lines.size() : qMax<qsizetype>(1, qsizetype(steps) + 1);
    if (lines.size() > room) {
        // what does not fit is cut off, and the cut is shown
        const QString last = lines.mid(room - 1).join(QString());
        lines = lines.mid(0, room - 1);
        lines.append(fitted(last, width, kCutMark));
    }
    drawText(lines.join(QLatin1Char('\n')), x, y);
    const qreal below = (lines.size() - 1) * lineHeight();
    setSize(size);
    return below;
}

qreal PdfPage::wholeBelow(const QString &text, qreal width)
{
    if (text.isEmpty())
        return 0;
    const qreal size = m_size;
    const qreal below = (wholeLines(text, width).size() - 1) * lineHeight();
    setSize(size);
    return below;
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
    // For a box or a picture x2 and y2 hold width and height; for a line they hold its end point.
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

void PdfPage::drawPicture(const QImage &picture, qreal x, qreal y, qreal width, qreal height, bool lossy)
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
    // A camera's picture printed a few inches wide holds many times the
    // pixels a printer uses: the document keeps only those.
    const QSize most(qCeil(width * kPictureDpi / 72), qCeil(height * kPictureDpi / 72));
    const QImage embedded = picture.width() > most.width() || picture.height() > most.height()
        ? picture.scaled(most, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : picture;
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.setRenderHint(QPainter::LosslessImageRendering, !lossy);
    m_painter.drawImage(QRectF(x, y, width, height), embedded);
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
    // The PDF is complete only once the painter has ended. Later calls skip this and return the
    // same bytes, and a break still pending is dropped.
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
    // This finishes the document even if writing then fails: it can be saved again to another
    // path, but not drawn on.
    const QByteArray bytes = pdf();
    auto fail = [&](const QString &why) {
        // The caller may pass no error text and look at the result alone.
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2").arg(QDir::toNativeSeparators(path), why);
        return false;
    };
    if (bytes.isEmpty())
        return fail(QStringLiteral("the document could not be drawn."));
    // Caught here so that the user reads a plain reason before any write is tried.
    if (QFileInfo(path).isDir())
        return fail(QStringLiteral("it is a folder."));
    const SafeFile::Result written = SafeFile::replace(path, bytes);
    if (!written.ok)
        return fail(written.error);
    return true;
}
