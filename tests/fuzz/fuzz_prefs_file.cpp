// The preferences file: the settings any bytes give are written as 23
// lines, and each of them is compared with the input's line of the same
// number (the lines are found here, not by the reader): a text line comes
// back byte for byte, a number, a colour component and the Boolean come back
// as they were when written as the program writes them and otherwise as such
// a text. The reader names exactly the lines that do not come back. What is
// written reads back as the same settings.
#include "app/globals.h"
#include "app/prefs_file.h"
#include "tests/fuzz/fuzz_check.h"

#include <QRegularExpression>

#include <limits>

namespace {

QByteArray withoutEnd(QByteArray line)
{
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return line;
}

// A whole number as the program writes one: no sign for 0 or above, no
// leading zero, within 64 bits.
bool isWrittenInteger(const QByteArray &text, qint64 low, qint64 high)
{
    static const QRegularExpression form(QStringLiteral("^(0|-?[1-9][0-9]{0,18})$"));
    if (!form.match(QString::fromLatin1(text)).hasMatch())
        return false;
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    return ok && v >= low && v <= high;
}

enum class Kind { Text, Integer, Component, Boolean, ImageName };

Kind kindOf(int line)
{
    switch (line) {
    case 1:
    case 16:
    case 17:
    case 19:
        return Kind::Integer;
    case 2:
        return Kind::Boolean;
    case 10:
    case 11:
    case 12:
    case 20:
    case 21:
    case 22:
        return Kind::Component;
    case 23:
        return Kind::ImageName;
    default:
        return Kind::Text;   // 3 to 9, 13 (the footer), 14, 15, 18
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray file = Fuzz::bytes(data, size);
    Globals::resetAll();
    QList<int> unplacedLines;
    Prefs::apply(file, &unplacedLines);
    const QByteArray written = Prefs::serialize();
    Fuzz::expect(written.count('\n') == 23, "the file has 23 lines");

    const QList<QByteArray> in = Fuzz::linesOf(file), out = Fuzz::linesOf(written);
    for (int n = 1; n <= 23; ++n) {
        const QByteArray given = withoutEnd(in.value(n - 1)), back = withoutEnd(out.at(n - 1));
        const qint64 kMax = std::numeric_limits<qint64>::max(), kMin = std::numeric_limits<qint64>::min();
        switch (kindOf(n)) {
        case Kind::Text:
            if (Fuzz::isUtf8(given))
                Fuzz::expectSame(back, given, "a text line comes back as it was");
            else
                Fuzz::expect(back != given && Fuzz::isUtf8(back), "a line that is not UTF-8 comes back as UTF-8");
            break;
        case Kind::ImageName:
            if (Fuzz::isUtf8(given) && !given.contains('/') && given != "." && given != "..")
                Fuzz::expectSame(back, given, "the header picture's name comes back as it was");
            else
                Fuzz::expect(!back.contains('/'), "the header picture's name stays inside the data folder");
            break;
        case Kind::Integer:
            if (isWrittenInteger(given, kMin, kMax))
                Fuzz::expectSame(back, given, "a number comes back as it was");
            else
                Fuzz::expect(isWrittenInteger(back, kMin, kMax), "a number is written as one");
            break;
        case Kind::Component:
            if (isWrittenInteger(given, 0, 255))
                Fuzz::expectSame(back, given, "a colour component comes back as it was");
            else
                Fuzz::expect(isWrittenInteger(back, 0, 255), "a colour component is written as one");
            break;
        case Kind::Boolean:
            if (given == "true" || given == "false")
                Fuzz::expectSame(back, given, "the Boolean comes back as it was");
            else
                Fuzz::expectSame(back, QByteArray(given.toLower() == "true" ? "true" : "false"),
                                 "the Boolean is written as one");
            break;
        }
    }
    // The reader names exactly the lines that do not come back whole.
    QList<int> differing;
    for (int n = 1; n <= in.size(); ++n)
        if (n > 23 || in.at(n - 1) != out.at(n - 1))
            differing << n;
    Fuzz::expectSame(unplacedLines, differing, "the lines the reader names");

    Globals::resetAll();
    QList<int> again;
    Prefs::apply(written, &again);
    Fuzz::expectSame(written, Prefs::serialize(), "preferences");
    Fuzz::expectSame(again, QList<int>(), "written lines read with none unplaced");
    return 0;
}
