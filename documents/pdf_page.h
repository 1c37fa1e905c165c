#pragma once
// A PDF document drawn page by page, in points from the top-left corner of
// a US Letter page (612 x 792, or 792 x 612 in landscape), y growing
// downwards. The drawing state (font name, size, bold, colour) stays in
// force until changed; a text is placed by the left end of its baseline,
// rectangles and pictures by their top-left corner and size, lines by their
// two end points.
//
// The document is built in memory and reaches a file only through save(),
// which writes it whole or not at all, so a cancelled or failed save never
// leaves part of a file behind.
//
// Every drawing operation is also kept in ops(), so that what a document
// holds can be checked without reading the PDF back.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>

#include <memory>
#include <optional>

class QPdfWriter;

class PdfPage {
public:
    enum class Orientation { Portrait, Landscape };

    struct Op {
        enum Kind { Text, Line, Rect, Picture };
        Kind kind = Text;
        int page = 0;           // counted from 0
        qreal x = 0, y = 0;     // text: baseline start; rect, picture: top left; line: first end
        qreal x2 = 0, y2 = 0;   // line: second end; rect, picture: width and height
        QString text;           // text: as given, line breaks included
        qreal wrapWidth = 0;    // text: 0 for none
        qreal width = 0;        // text: the width of its widest line as drawn
        int lines = 0;          // text: the lines it was drawn on
        QString font;
        qreal size = 0;
        bool bold = false;
        QColor colour;
    };

    explicit PdfPage(Orientation orientation = Orientation::Portrait);
    ~PdfPage();
    PdfPage(const PdfPage &) = delete;
    PdfPage &operator=(const PdfPage &) = delete;

    qreal width() const { return m_width; }
    qreal height() const { return m_height; }

    // ---- drawing state -----------------------------------------------------------
    void setFont(const QString &family);   // a family the system lacks is replaced (printedFamily)
    void setSize(qreal points);            // fractional sizes allowed
    void setBold(bool bold);
    void setColour(const QColor &colour);
    QString font() const { return m_font; }
    qreal size() const { return m_size; }
    bool bold() const { return m_bold; }
    QColor colour() const { return m_colour; }

    // ---- drawing -----------------------------------------------------------
    // A text that holds line breaks is drawn line under line, one text height
    // of the current font apart. With a wrap width each line is broken into
    // lines no wider than that. An empty text draws nothing.
    void drawText(const QString &text, qreal x, qreal y, qreal wrapWidth = 0);
    // Draws a row of cells on one line, each cell on its own: a cell starts
    // where the cells before it, drawn as one text, would end, and reads in
    // its own direction, so that a right-to-left cell never reorders the
    // row. Blank cells only keep the room. Kept in ops() as one text, the
    // cells joined.
    void drawRow(const QStringList &cells, qreal x, qreal y);
    // Draws each line of the text no wider than `width`: a line that would
    // be wider is cut by its measured width and ends in "...".
    void drawFitted(const QString &text, qreal x, qreal y, qreal width);
    // Draws a one-line text that must never be cut (a phone number, an
    // e-mail address, an amount, an invoice number) within `width`: in a
    // smaller size when it does not fit, never below 7 points, and where even
    // that is too wide, on further lines broken at "@", ".", "-" or a blank.
    // Returns how much further down than one line of the current size the
    // text reaches (0 when it takes one line). The size stays as it was.
    qreal drawWhole(const QString &text, qreal x, qreal y, qreal width);
    static constexpr qreal kSmallestWholeSize = 7;
    // As drawWhole, but no line's baseline goes below `lowest`: the lines
    // that would are cut off and the last one that stays ends in "...".
    qreal drawWholeWithin(const QString &text, qreal x, qreal y, qreal width, qreal lowest);
    // How much further down than one line of the current size drawWhole
    // would reach with this text and width; nothing is drawn.
    qreal wholeBelow(const QString &text, qreal width);
    void fillRect(qreal x, qreal y, qreal width, qreal height);
    void drawLine(qreal x1, qreal y1, qreal x2, qreal y2);
    // The picture scaled to the given size; what lies beyond the page is cut
    // off. It is embedded at no more than kPictureDpi pixels per inch of
    // that size, without loss unless `lossy` allows JPEG compression.
    static constexpr qreal kPictureDpi = 300;
    void drawPicture(const QImage &picture, qreal x, qreal y, qreal width, qreal height, bool lossy = false);

    // Starts a new page. The page is only added once something is drawn on
    // it, so a document never ends with an empty page.
    void nextPage();
    bool pageBreakPending() const { return m_breakPending; }
    // Forgets a page break that nothing has been drawn after: what is drawn
    // next goes on the current page.
    void cancelPageBreak() { m_breakPending = false; }
    // Pages holding something, or the first page of an empty document.
    int pageCount() const { return m_page + 1; }
    // The page that is drawn on now, counted from 0.
    int currentPage() const { return m_page; }

    // The height of one text line in the current font.
    qreal lineHeight() const;
    // The width of a one-line text in the current font.
    qreal textWidth(const QString &text) const;
    // The text when it is no wider than `width`; otherwise its longest head
    // that, followed by `mark`, is.
    QString fitted(const QString &text, qreal width, const QString &mark = {}) const;
    // How many lines a text takes when drawn with this wrap width (0: none).
    int lineCount(const QString &text, qreal wrapWidth = 0) const;
    // The lines a text is drawn on with this wrap width (0: none).
    QStringList lines(const QString &text, qreal wrapWidth = 0) const;

    const QList<Op> &ops() const { return m_ops; }

    // ---- letters no face can draw ---------------------------------------------------
    // A letter that no installed face can draw (none has a glyph with an
    // outline for it: a colour-bitmap emoji face counts as none) is measured
    // and drawn as this mark, so that it never disappears unseen.
    static QString missingMark();
    // The letters drawn as the mark so far, each once, in the order met.
    const QStringList &missingLetters() const { return m_missing; }

    // ---- faces -------------------------------------------------------------------
    // The documents are laid out in Helvetica's measures. The face that
    // stands for "Helvetica": the first of helveticaFaces() that is
    // installed, empty when none is.
    static QString helveticaFace();
    static QStringList helveticaFaces();
    // Replaces the faces looked for (an empty list restores the usual ones).
    static void setHelveticaFaces(const QStringList &faces);
    // What a document needs to be made: empty when a Helvetica-metric face
    // is installed, otherwise the message that says so.
    static QString missingFaceMessage();
    // The installed face a family asked for is printed in: "Helvetica" in
    // helveticaFace(), an installed family in itself, a family the platform
    // has a like face for in that face, and any other in helveticaFace().
    static QString printedFamily(const QString &family);
    // The face this document prints "Helvetica" in, chosen as it began.
    QString face() const { return m_face; }

    // Writes the document to the file, replacing one of that name; the file
    // is written whole or left as it was. False with the reason in `error`.
    bool save(const QString &path, QString *error = nullptr);
    // The finished document's bytes. Nothing can be drawn afterwards.
    QByteArray pdf();

private:
    void beginDrawing();
    QFont currentFont() const;
    // The measures of the current font, kept until the font, size or bold changes.
    const QFontMetricsF &metrics() const;
    void applyPen();
    QStringList wrappedLines(const QString &text, qreal wrapWidth) const;
    // The advance of each character of an ASCII text summed from its start:
    // entry i is the width of its first i characters, less the kerning
    // between them. Empty for any other text.
    QList<qreal> asciiPrefix(const QString &text) const;
    // The size (set on return) and lines a text drawn whole takes in `width`.
    QStringList wholeLines(const QString &text, qreal width);
    void record(Op op);
    // The text as it is measured and drawn: tabs as blanks, letters no face
    // can draw as the mark (kept in missingLetters() when `drawn`).
    QString asDrawn(const QString &text, bool drawn = false) const;
    bool drawable(const QString &letter) const;

    QBuffer m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    qreal m_width = 612;
    qreal m_height = 792;
    QString m_font = QStringLiteral("Helvetica");
    qreal m_size = 12;
    bool m_bold = false;
    QColor m_colour = Qt::black;
    int m_page = 0;
    bool m_breakPending = false;
    bool m_finished = false;
    QList<Op> m_ops;
    QString m_face;
    mutable QHash<QString, QString> m_printed;   // family asked for: family printed
    mutable std::optional<QFontMetricsF> m_metrics;
    mutable QHash<QString, QList<qreal>> m_asciiAdvances;   // font, size and weight: advance by character
    mutable QHash<QString, bool> m_drawable;                // letter: whether some installed face can draw it
    mutable QStringList m_missing;
};
