#pragma once
// The settings an invoice or report is drawn with, read from Globals at the
// moment the document is made, and the rules every document shares.
#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

class PdfPage;

struct DocumentSettings {
    QImage headerImage;             // null: the coloured header band
    bool headerImageJpeg = false;   // read from a JPEG file: it may be embedded as one
    QColor colour;                  // the chosen header colour; black: none chosen
    QString name, streetAddress, cityCode, phone, email;
    QString companyName;
    QString headerFont;      // empty: Helvetica
    qint64 headerSize = 0;   // 0: 24
    QString footerText;
    QString currency = QStringLiteral("$");

    static DocumentSettings fromGlobals();

    // Texts, headings and rules of every document: the chosen colour, or a
    // blue-green when none was chosen (black).
    QColor highlightColour() const;
    // The invoice's own header band: the chosen colour, or grey.
    QColor bandColour() const;
    QString titleFont() const;
    qreal titleSize() const;
};

namespace DocumentText {
// Where each letter of a text ends, in code units: a letter is what a reader
// takes for one character (a base with its accents, a flag, a syllable's
// vowel signs), as QTextBoundaryFinder's grapheme clusters find them.
QList<qsizetype> letterEnds(const QString &text);
// The first n letters of a text: a cut never falls inside a letter.
QString leftChars(const QString &text, int n);
// The one mark every document ends a cut text with.
inline const QString kCutMark = QStringLiteral("...");
// The first n letters followed by "..." when the text is longer than n; a
// cut that drops only blanks shows no mark.
QString shortened(const QString &text, int n);
// A text meant for one line: each line break in it becomes a blank.
QString oneLine(const QString &text);
// A name usable as one file name: path separators become "-".
QString fileNameSafe(const QString &name);
// The sender's band at the top of a document: its usual bottom at 125
// points grows, when the sender's last line stands lower, to keep room
// below that line's baseline, at most to 163, clear of what follows it.
inline constexpr qreal kSenderBandBelowText = 9;
qreal senderBandBottom(qreal lastBaseline);
}

// A total as every document prints it, never cut (label "Total: ", amount
// "$12.00"), from x to the right margin; one held at the largest or the
// smallest amount carries the mark on its line and, on the line below it,
// the note the mark points to. Returns how much
// further down than one line of the current size it reaches; the size and
// weight stay as they were.
qreal drawDocumentTotal(PdfPage &page, const QString &label, const QString &amount, bool held, const QString &currency,
                        qreal x, qreal y);
