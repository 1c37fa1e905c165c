// Documents of any script, any length and any total, read back from the
// written PDFs: every cell of a row in its column whatever script it holds,
// no text where it cannot be read, no letter cut in two, no character lost
// without a word, and every total true.
#include "documents/document_settings.h"
#include "documents/invoice.h"
#include "documents/pdf_page.h"
#include "documents/reports.h"
#include "invoice_fixture.h"
#include "ledger/money.h"
#include "pdf_tools.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QFontDatabase>
#include <QTest>

using Op = PdfPage::Op;
using InvoiceFixture::plainInvoice;
using PdfTools::Word;

namespace {

const QString kMost = QStringLiteral("$999,999,999,999,999.99");

// The words of a written document.
QList<Word> wordsOf(PdfPage &page, const TempHome &home, const QString &name = "document.pdf")
{
    const QString path = home.path() + "/" + name;
    if (!page.save(path))
        return {};
    return PdfTools::words(path);
}

// The words that stand on the line of the first word that is `first`, left
// to right, joined by blanks.
QString lineFrom(const QList<Word> &words, const QString &first)
{
    for (const Word &w : words) {
        if (w.text != first)
            continue;
        QList<Word> line;
        for (const Word &o : words)
            if (o.page == w.page && qAbs(o.box.bottom() - w.box.bottom()) < 1)
                line << o;
        std::sort(line.begin(), line.end(), [](const Word &a, const Word &b) { return a.box.left() < b.box.left(); });
        QStringList texts;
        for (const Word &o : line)
            texts << o.text;
        return texts.join(' ');
    }
    return {};
}

QString allWords(const QList<Word> &words)
{
    QStringList texts;
    for (const Word &w : words)
        texts << w.text;
    return texts.join(' ');
}

}

class HostileTextTest : public QObject {
    Q_OBJECT
private slots:
    // ---- totals ---------------------------------------------------------------------

    // A total held at the largest amount carries the mark and the note the
    // window gives; one that is not held carries neither.
    void aHeldTotalIsPrintedWithItsMarkAndNote()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        InvoiceData d = plainInvoice();
        d.flatRates.rows = {{"2024-03-06", kMost, "Hosting", kMost}, {"2024-03-07", kMost, "Domain", kMost}};
        d.flatRates.total = kMost;
        d.flatRates.held = true;
        d.payments.rows = {{"2024-03-08", kMost, "Deposit", kMost}};
        d.payments.total = kMost;
        d.amountDue = kMost;
        PdfPage page;
        drawInvoice(page, d);
        const QList<Word> words = wordsOf(page, home);
        const QString text = allWords(words);
        // the mark on the total's line, the note on the line below
        const Op total = Ops::text(page, "Total: " + kMost + " *");
        QVERIFY2(total.page == 0, qPrintable(text));
        const Op note = Ops::text(page, "* " + heldTotalNote("$"));
        QCOMPARE(note.y, total.y + 12);
        QVERIFY2(text.contains("* " + heldTotalNote("$")), qPrintable(text));
        QCOMPARE(text.count(heldTotalNote("$")), 1);
        QCOMPARE(lineFrom(words, "Due:"), "Amount Due: " + kMost);
        QVERIFY(Ops::has(page, "Total: " + kMost));   // the payments' total is not held
    }

    // The note under a held total says which way the amounts went beyond
    // what it shows, and the mark stays on the total's line, on the
    // invoice and on the projects report's narrow total.
    void theHeldMarkAndNoteTellWhichWay_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("note");
        const QString least = "$-999,999,999,999,999.99";
        const QString more = "* The amounts add up to more than " + kMost + "; the total shown stops there.";
        const QString less = "* The amounts add up to less than " + least + "; the total shown stops there.";
        QTest::newRow("invoice, largest") << "invoice" << kMost << more;
        QTest::newRow("invoice, smallest") << "invoice" << least << less;
        QTest::newRow("report, largest") << "report" << kMost << more;
        QTest::newRow("report, smallest") << "report" << least << less;
    }
    void theHeldMarkAndNoteTellWhichWay()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(QString, kind);
        QFETCH(QString, amount);
        QFETCH(QString, note);
        TempHome home;
        PdfPage page;
        if (kind == "invoice") {
            InvoiceData d = plainInvoice();
            d.payments.rows = {{"2024-03-08", kMost, "Deposit", kMost}, {"2024-03-09", kMost, "Deposit", kMost}};
            d.payments.total = kMost;
            d.payments.held = true;
            d.amountDue = amount;
            d.amountDueHeld = true;
            drawInvoice(page, d);
        } else if (kind == "report") {
            ProjectsReportData r;
            r.headings = QStringList{"Status", "Date", "Inv#", "Client", "Project", "Amount"};
            r.settings.currency = "$";
            for (int i = 0; i < 2; ++i)
                r.rows << QStringList{"", "2024-03-05", "100001", "Acme", "Site", amount, "2", "0", "", amount};
            drawProjectsReport(page, r);
        } else {
            QFAIL(qPrintable("unknown kind " + kind));
        }
        const QList<Word> words = wordsOf(page, home);
        const QString text = allWords(words);
        QVERIFY2(text.contains(note), qPrintable(text));
        // every mark stands on the line of the amount before it, inside the margins
        int marks = 0;
        for (qsizetype i = 0; i < words.size(); ++i) {
            if (words[i].text != "*" || (i + 1 < words.size() && words[i + 1].text == "The"))
                continue;   // the note's own mark starts its line
            ++marks;
            QVERIFY(i > 0);
            QVERIFY2(words[i - 1].text == kMost || words[i - 1].text == "$-999,999,999,999,999.99", qPrintable(text));
            QVERIFY2(qAbs(words[i].box.bottom() - words[i - 1].box.bottom()) < 1.5, qPrintable(text));
            QVERIFY2(words[i].box.left() > words[i - 1].box.right(), qPrintable(text));
            QVERIFY2(words[i].box.right() <= 562, qPrintable(QString::number(words[i].box.right())));
        }
        QCOMPARE(marks, kind == "invoice" ? 2 : 1);   // the invoice's payments are held too
    }

    // The rate never runs into the amount after it, at any amount's length
    // and with a currency of several characters.
    void theRateStaysApartFromTheAmount_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::newRow("short") << "$12.00";
        QTest::newRow("22 characters") << "$99,999,999,999,999.99";
        QTest::newRow("the largest") << kMost;
        QTest::newRow("six-character currency, one billion") << "Bs.S. 1,000,000,000.00";
        QTest::newRow("six-character currency, the largest") << "Bs.S. 999,999,999,999,999.99";
    }
    void theRateStaysApartFromTheAmount()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(QString, amount);
        TempHome home;
        InvoiceData d = plainInvoice();
        d.sessions.rows = {{"2024-03-05", "1:30", "85", amount, "Landing page", amount}};
        PdfPage page;
        drawInvoice(page, d);
        const QList<Word> words = wordsOf(page, home);
        QCOMPARE(lineFrom(words, "2024-03-05"), "2024-03-05 01:30 85 " + amount + " Landing page");
        for (qsizetype i = 0; i + 1 < words.size(); ++i)
            if (words[i].text == "85")
                QVERIFY2(words[i + 1].box.left() - words[i].box.right() >= 4,
                         qPrintable(QString("%1 to %2").arg(words[i].box.right()).arg(words[i + 1].box.left())));
    }

    // The projects report sums its amounts exactly: the same total, in any
    // order of its rows, held only when the sum itself is beyond the largest.
    void theReportsTotalDoesNotDependOnTheOrderOfItsRows_data()
    {
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QString>("total");
        const QString least = "$-999,999,999,999,999.99";
        QTest::newRow("two of the largest less one") << QStringList{kMost, kMost, least} << "Total: " + kMost;
        QTest::newRow("beyond the largest") << QStringList{kMost, "$1.00", "$-0.50"} << "Total: " + kMost + " *";
        QStringList many;
        for (int i = 0; i < 1000; ++i)
            many << kMost << least;
        many << "$12.34";
        QTest::newRow("two thousand projects") << many << "Total: $12.34";
        // sums beyond 64 bits of cents: a hundred of the largest
        QTest::newRow("a hundred of the largest") << QStringList(100, kMost) << "Total: " + kMost + " *";
        QStringList andBack = QStringList(100, kMost) + QStringList(100, "$-999,999,999,999,999.99");
        andBack << "$5.00";
        QTest::newRow("a hundred of the largest and back") << andBack << "Total: $5.00";
    }
    void theReportsTotalDoesNotDependOnTheOrderOfItsRows()
    {
        QFETCH(QStringList, amounts);
        QFETCH(QString, total);
        for (const bool reversed : {false, true}) {
            ProjectsReportData r;
            r.headings = QStringList{"Status", "Date", "Inv#", "Client", "Project", "Amount"};
            r.settings.currency = "$";
            QStringList order = amounts;
            if (reversed)
                std::reverse(order.begin(), order.end());
            for (const QString &amount : order)
                r.rows << QStringList{"", "2024-03-05", "100001", "Acme", "Site", amount, "2", "0", "", amount};
            PdfPage page;
            drawProjectsReport(page, r);
            QString printed;
            for (const Op &op : Ops::texts(page))
                if (op.text.startsWith("Total: "))
                    printed = QString(op.text).replace('\n', ' ');   // a long total takes two lines
            QCOMPARE(printed, total);
            QCOMPARE(Ops::has(page, "* " + heldTotalNote("$")), total.endsWith('*'));
        }
    }

    // ---- right-to-left text -----------------------------------------------------------

    // Every cell of a row stands in its column, left to right in the order
    // of the columns, whatever script the description is in.
    void rightToLeftRowsKeepTheirColumns_data()
    {
        QTest::addColumn<QString>("description");
        QTest::newRow("Arabic") << QString::fromUtf8("تصميم الصفحة الرئيسية");
        QTest::newRow("Hebrew") << QString::fromUtf8("עיצוב דף הבית");
        QTest::newRow("Arabic with a Latin word") << QString::fromUtf8("تصميم Checkout الصفحة");
    }
    void rightToLeftRowsKeepTheirColumns()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(QString, description);
        TempHome home;
        InvoiceData d = plainInvoice();
        d.sessions.rows = {{"2024-03-05", "1:30", "50", "$75.00", description, "$75.00"}};
        d.flatRates.rows = {{"2024-03-06", "$20.00", description, "$20.00"}};
        d.flatRates.total = "$20.00";
        d.payments.rows = {{"2024-03-07", "$30.00", description, "$30.00"}};
        d.payments.total = "$30.00";
        PdfPage page;
        drawInvoice(page, d);
        const QList<Word> words = wordsOf(page, home);
        for (const QString date : {"2024-03-05", "2024-03-06", "2024-03-07"}) {
            QList<Word> row;
            qreal bottom = -1;
            for (const Word &w : words)
                if (w.text == date)
                    bottom = w.box.bottom();
            QVERIFY2(bottom > 0, qPrintable(date + " is not printed"));
            for (const Word &w : words)
                if (qAbs(w.box.bottom() - bottom) < 1.5)
                    row << w;
            // pdftotext gives the words in the order they are read; their
            // boxes tell where they stand
            auto boxOf = [&](const QString &text) {
                for (const Word &w : row)
                    if (w.text == text)
                        return w.box;
                return QRectF();
            };
            QRectF descriptionBox;
            for (const Word &w : row)
                if (w.text.at(0).script() == QChar::Script_Arabic || w.text.at(0).script() == QChar::Script_Hebrew)
                    descriptionBox = descriptionBox.isNull() ? w.box : descriptionBox.united(w.box);
            QVERIFY2(!descriptionBox.isNull(), qPrintable(date + ": no description in " + lineFrom(words, date)));
            const QRectF dateBox = boxOf(date);
            QVERIFY2(qAbs(dateBox.left() - 50) < 1, qPrintable(lineFrom(words, date)));
            QVERIFY2(dateBox.right() < descriptionBox.left(), qPrintable(lineFrom(words, date)));
            QList<QRectF> order{dateBox};
            if (date == QString("2024-03-05"))
                order << boxOf("01:30") << boxOf("50") << boxOf("$75.00");
            else
                order << boxOf(date == QString("2024-03-06") ? "$20.00" : "$30.00");
            order << descriptionBox;
            for (qsizetype i = 1; i < order.size(); ++i)
                QVERIFY2(!order[i].isNull() && order[i - 1].right() < order[i].left(),
                         qPrintable(date + ": out of column order: " + lineFrom(words, date)));
            // the description starts in its column
            QVERIFY2(descriptionBox.left() > (date == QString("2024-03-05") ? 330 : 200),
                     qPrintable(lineFrom(words, date)));
        }
    }

    // ---- cuts between letters -------------------------------------------------------------

    // The 45- and 75-character cuts count letters as a reader does: an
    // accent written after its letter, a flag, a conjunct and a Thai vowel
    // sign stay with their letter.
    void countedCutsFallBetweenLetters_data()
    {
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("letter");
        const QString a44 = QString(44, 'i');   // narrow: the row is cut by count, not by width
        QTest::newRow("combining accent") << a44 << QString::fromUtf8("é");
        QTest::newRow("flag") << a44 << QString::fromUtf8("🇩🇪");
        QTest::newRow("family emoji") << a44 << QString::fromUtf8("👨‍👩‍👧");
        QTest::newRow("Devanagari conjunct") << a44 << QString::fromUtf8("क्षि");
        QTest::newRow("Thai vowel sign") << a44 << QString::fromUtf8("กิ");
        QTest::newRow("surrogate pair") << a44 << QString::fromUtf8("𝄞");
    }
    void countedCutsFallBetweenLetters()
    {
        QFETCH(QString, head);
        QFETCH(QString, letter);
        const QString text = head + letter + "bcdef";
        QCOMPARE(DocumentText::leftChars(text, 45), head + letter);
        QCOMPARE(DocumentText::shortened(text, 45), head + letter + "...");
        QCOMPARE(DocumentText::leftChars(text, 44), head);
        // on the invoice row
        InvoiceData d = plainInvoice();
        d.sessions.rows = {{"2024-03-05", "1:30", "50", "$75.00", text, "$75.00"}};
        PdfPage page;
        drawInvoice(page, d);
        QVERIFY(Ops::texts(page).size() > 0);
        bool found = false;
        for (const Op &op : Ops::texts(page))
            if (op.text.startsWith("2024-03-05"))
                found = op.text.endsWith(head + letter + "...");
        QVERIFY(found);
    }

    // A cut by width never splits a letter before its "...".
    void widthCutsFallBetweenLetters_data()
    {
        QTest::addColumn<QString>("letter");
        QTest::newRow("combining accent") << QString::fromUtf8("é");
        QTest::newRow("flag") << QString::fromUtf8("🇩🇪");
        QTest::newRow("Devanagari conjunct") << QString::fromUtf8("क्षि");
        QTest::newRow("surrogate pair") << QString::fromUtf8("𝄞");
    }
    void widthCutsFallBetweenLetters()
    {
        QFETCH(QString, letter);
        PdfPage page;
        page.setSize(10);
        const QString text = letter.repeated(60);
        for (qreal width = 5; width < 200; width += 1.5) {
            for (const QString &mark : {QString(), QString("...")}) {
                const QString cut = page.fitted(text, width, mark);
                if (cut.isEmpty() || cut == text)
                    continue;   // not even the mark fits, or all of it does
                QVERIFY(cut.endsWith(mark));
                const QString head = cut.left(cut.size() - mark.size());
                // a letter no face here can draw is measured as the one mark
                // it is drawn as
                const qsizetype unit = head.contains(PdfPage::missingMark()) ? 1 : letter.size();
                QVERIFY2(head.size() % unit == 0, qPrintable(QString("%1 points: %2").arg(width).arg(head.size())));
                QVERIFY(page.textWidth(cut) <= width || cut.isEmpty());
            }
            // and a word broken by a wrap width
            for (const QString &line : page.lines(text, width))
                QVERIFY2(line.size() % (line.contains(PdfPage::missingMark()) ? 1 : letter.size()) == 0,
                         qPrintable(QString("%1 points").arg(width)));
        }
    }

    // ---- no text where it cannot be read ------------------------------------------------

    // The sender's lines lie inside the band on the invoice and on the
    // projects report, however long the e-mail, the phone or the street
    // address, a pasted line break included.
    void theSendersLinesLieInsideTheBand_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("street");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("email");
        const QString longEmail = "margaret.elizabeth.fitzgerald-montgomery.accounts-payable@"
                                  "fitzgerald-montgomery-holdings-international.example.com";
        QStringList forty;
        for (int i = 1; i <= 40; ++i)
            forty << QString("Line %1").arg(i);
        for (const QString kind : {"invoice", "projects"}) {
            QTest::addRow("%s: long e-mail", qPrintable(kind)) << kind << "12 Harbour St"
                                                               << "555-0100" << longEmail;
            QTest::addRow("%s: long e-mail and phone", qPrintable(kind))
                << kind << "12 Harbour St"
                << "+1 (503) 555-0199 ext. 12345 or +44 20 7946 0958 ext. 999" << longEmail;
            QTest::addRow("%s: an e-mail of 400 letters", qPrintable(kind))
                << kind << "12 Harbour St"
                << "555" << QString(200, 'w') + "@" + QString(200, 'w') + ".com";
            QTest::addRow("%s: pasted street address", qPrintable(kind))
                << kind << "12 Harbour St\nUnit 4\r\nBuilding C"
                << "555-0100"
                << "jane@doe.example";
            QTest::addRow("%s: 40-line street address", qPrintable(kind)) << kind << forty.join('\n') << "555-0100"
                                                                          << "jane@doe.example";
        }
    }
    void theSendersLinesLieInsideTheBand()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(QString, kind);
        QFETCH(QString, street);
        QFETCH(QString, phone);
        QFETCH(QString, email);
        TempHome home;
        DocumentSettings s;
        s.name = "Jane Doe";
        s.streetAddress = street;
        s.cityCode = "Springfield, OR 97477";
        s.phone = phone;
        s.email = email;
        s.companyName = "Doe Design";
        s.currency = "$";
        PdfPage page;
        if (kind == "invoice") {
            InvoiceData d = plainInvoice();
            d.settings = s;
            drawInvoice(page, d);
        } else {
            ProjectsReportData r;
            r.headings = QStringList{"Status", "Date", "Inv#", "Client", "Project", "Amount"};
            r.settings = s;
            r.rows << QStringList{"", "2024-03-05", "100001", "Acme", "Site", "$1.00", "2", "0", "", "$1.00"};
            drawProjectsReport(page, r);
        }
        const QList<Op> rects = Ops::ofKind(page, Op::Rect);
        QCOMPARE(rects.size(), 1);
        const QRectF band(rects[0].x, rects[0].y, rects[0].x2, rects[0].y2);
        QVERIFY2(band.bottom() < 165, qPrintable(QString::number(band.bottom())));
        const QList<Word> words = wordsOf(page, home);
        QStringList inBand;
        for (const Word &w : words) {
            if (w.box.top() > 162)
                continue;   // below the band: the client block, the table
            // the band holds every word that starts in it, whole
            QVERIFY2(band.contains(w.box.adjusted(0.5, 0.5, -0.5, -0.5)),
                     qPrintable(QString("\"%1\" at (%2, %3)-(%4, %5) outside the band reaching %6")
                                    .arg(w.text)
                                    .arg(w.box.left())
                                    .arg(w.box.top())
                                    .arg(w.box.right())
                                    .arg(w.box.bottom())
                                    .arg(band.bottom())));
            inBand << w.text;
        }
        QVERIFY(inBand.contains("Jane"));
        // no line of the sender's block stands on another
        for (qsizetype i = 0; i < words.size(); ++i)
            for (qsizetype j = i + 1; j < words.size(); ++j)
                if (words[i].box.top() < 162 && words[j].box.top() < 162 && words[i].box.left() >= 389
                    && words[j].box.left() >= 389)
                    QVERIFY2(!words[i].box.adjusted(0, 2, 0, -2).intersects(words[j].box.adjusted(0, 2, 0, -2)),
                             qPrintable(words[i].text + " on " + words[j].text));
        // an e-mail that fits the grown band is printed whole
        if (email.size() < 200) {
            const QString text = allWords(words).remove(' ');
            QVERIFY2(text.contains(QString(email).remove(' ')), qPrintable(text));
        }
    }

    // The stamp keeps its text, face, size and colour and covers no other
    // text, with the client's details beside it and rows on its page.
    void theStampCoversNoText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("moved");   // "left": beside the client block, at its usual height
        const QString margaret = "Margaret Fitzgerald";
        QTest::newRow("paid, one page") << 4 << 3 << false << margaret << "left";
        QTest::newRow("overdue, one page") << 3 << 3 << false << margaret << "left";
        QTest::newRow("paid, header picture") << 4 << 3 << true << margaret << "left";
        QTest::newRow("paid, two pages") << 4 << 60 << false << margaret << "";
        QTest::newRow("overdue, a full last page") << 3 << 85 << false << margaret << "";
        QTest::newRow("overdue, a right-to-left client") << 3 << 3 << false << QString::fromUtf8("شركة أكمي") << "left";
    }
    void theStampCoversNoText()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(int, status);
        QFETCH(int, rows);
        QFETCH(bool, picture);
        QFETCH(QString, client);
        QFETCH(QString, moved);
        TempHome home;
        InvoiceData d = plainInvoice();
        d.status = status;
        d.clientName = client;
        d.clientEmail = "margaret@fitzgerald.example.com";
        d.clientPhone = "+1 (503) 555-0199";
        d.clientAddress = "1234 Northwest Westover Blvd\nSuite 5600\nPortland, OR 97210";
        d.sessions.rows.clear();
        for (int i = 0; i < rows; ++i)
            d.sessions.rows << QStringList{
                "2024-03-05", "1:30", "50", "$75.00", "Wireframes for the checkout pages", ""};
        d.settings.footerText = "Payment within 30 days.";
        if (picture) {
            d.settings.headerImage = QImage(1060, 270, QImage::Format_RGB32);
            d.settings.headerImage.fill(Qt::darkBlue);
        }
        PdfPage page;
        drawInvoice(page, d);
        const QStringList stampTexts = status == 4 ? QStringList{"PAID", "Thank You!"} : QStringList{"*OVERDUE*"};
        const QList<qreal> sizes = status == 4 ? QList<qreal>{48, 16} : QList<qreal>{32};
        for (int i = 0; i < stampTexts.size(); ++i) {
            const Op op = Ops::text(page, stampTexts[i]);
            QCOMPARE(op.page, page.pageCount() - 1);
            QCOMPARE(op.size, sizes[i]);
            QCOMPARE(op.font, QString(i == 0 ? "Stencil" : "Verdana"));
            QCOMPARE(op.colour, status == 4 ? QColor(0, 180, 39) : QColor(230, 85, 66));
        }
        const QList<Word> words = wordsOf(page, home);
        const QStringList stampWords = status == 4 ? QStringList{"PAID", "Thank", "You!"} : QStringList{"*OVERDUE*"};
        int seen = 0;
        for (const Word &s : words) {
            if (!stampWords.contains(s.text) || s.page != page.pageCount())
                continue;
            ++seen;
            QVERIFY2(QRectF(50, 50, 512, 692).contains(s.box), qPrintable(s.text + " off the margins"));
            for (const Word &w : words)
                if (w.page == s.page && !stampWords.contains(w.text))
                    QVERIFY2(!s.box.adjusted(-3, 0.2 * s.box.height(), 3, -0.1 * s.box.height()).intersects(w.box),
                             qPrintable(s.text + " covers or touches " + w.text));
        }
        QCOMPARE(seen, stampWords.size());
        if (moved == "left") {
            // the right column is taken, the room left of it is not
            const Op stamp = Ops::text(page, stampTexts[0]);
            QCOMPARE(stamp.y, picture ? 210.0 : 190.0);
            QVERIFY2(stamp.x < 366 && stamp.x >= 50, qPrintable(Ops::where(stamp)));
        }
    }

    // However full the last page is, the stamp never leaves the margins:
    // where no place inside them is free it keeps its usual place.
    void theStampStaysInsideTheMargins()
    {
        const QString line = QString("Payment within thirty days, by transfer to the account below. ").repeated(2);
        for (int lines = 0; lines <= 70; lines += 2) {
            for (const int status : {3, 4}) {
                InvoiceData d = plainInvoice();
                d.status = status;
                d.settings.footerText = QStringList(lines, line).join('\n');
                PdfPage page;
                drawInvoice(page, d);
                for (const char *stamp : {"PAID", "Thank You!", "*OVERDUE*"}) {
                    const Op op = Ops::text(page, stamp);
                    if (op.page < 0)
                        continue;
                    const QString where =
                        QString("%1 footer lines: %2 %3").arg(lines).arg(QString(stamp), Ops::where(op));
                    QVERIFY2(op.x >= 50 && op.x + op.width <= page.width() - 50, qPrintable(where));
                    QVERIFY2(op.y - 0.8 * op.size >= 50 && op.y + 0.25 * op.size <= page.height() - 50,
                             qPrintable(where));
                }
            }
        }
    }

    // A client address of more lines than the page holds stays on the page,
    // cut where the cut shows, and the tables follow it.
    void aLongClientAddressStaysOnThePage()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        InvoiceData d = plainInvoice();
        d.clientName = "Margaret";
        QStringList lines;
        for (int i = 1; i <= 60; ++i)
            lines << QString("Address line %1").arg(i);
        d.clientAddress = lines.join('\n');
        PdfPage page;
        drawInvoice(page, d);
        const QList<Word> words = wordsOf(page, home);
        bool cut = false;
        for (const Word &w : words) {
            QVERIFY2(QRectF(50, 50, 512, 692).contains(w.box),
                     qPrintable(QString("%1 at %2 on page %3").arg(w.text).arg(w.box.bottom()).arg(w.page)));
            cut = cut || w.text.endsWith("...");
        }
        QVERIFY(cut);
        QVERIFY(allWords(words).contains("Landing page"));
    }

    // A tab is drawn as the blank it is measured as: a phone with tabs
    // reads as one line, a text of tabs is not cut away.
    void tabsAreDrawnAsBlanks()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        InvoiceData d = plainInvoice();
        d.clientName = "Margaret";
        d.clientPhone = "+1\t555\t0100";
        d.sessions.rows = {{"2024-03-05", "1:30", "50", "$75.00", "ten\t\t\t\t\t\t\t\t\t\ttabs", ""}};
        d.settings.phone = "+44\t20\t7946";
        PdfPage page;
        drawInvoice(page, d);
        const QList<Word> words = wordsOf(page, home);
        QCOMPARE(lineFrom(words, "+1"), QString("Date: 12/26/26 +1 555 0100"));
        QVERIFY2(lineFrom(words, "ten").endsWith("ten tabs"), qPrintable(lineFrom(words, "ten")));
        QVERIFY2(lineFrom(words, "+44").endsWith("+44 20 7946"), qPrintable(lineFrom(words, "+44")));
        for (const Op &op : Ops::texts(page))
            QVERIFY2(!op.text.contains("..."), qPrintable(op.text));
    }

    // ---- letters no face can draw -----------------------------------------------------------

    // A letter that no installed face can draw is drawn as a visible mark,
    // the rest of its row prints as usual, and the document knows which
    // letters it could not print, each once.
    void aLetterNoFaceCanDrawIsMarkedAndTheRowPrints()
    {
        REQUIRE_PDF_TOOLS();
        TempHome home;
        // a Linear B syllable: no face the program's machines install has it
        const QString linearB = QString::fromUtf8("\U00010000");
        QStringList missing{linearB};
        QString description = "Design " + linearB + " review " + linearB;
        const QString devanagari = QString::fromUtf8("क्षि");
        if (QFontDatabase::families(QFontDatabase::Devanagari).isEmpty()) {
            description += " " + devanagari + " done";
            missing << devanagari;
        }
        InvoiceData d = plainInvoice();
        d.sessions.rows = {{"2024-03-05", "1:30", "50", "$75.00", description, "$75.00"}};
        d.client = "Acme " + linearB;
        PdfPage page;
        drawInvoice(page, d);
        QCOMPARE(page.missingLetters(), missing);
        const QList<Word> words = wordsOf(page, home);
        const QString row = lineFrom(words, "2024-03-05");
        QVERIFY2(row.startsWith("2024-03-05 01:30 50 $75.00 Design " + PdfPage::missingMark() + " review "
                                + PdfPage::missingMark()),
                 qPrintable(row));
        for (const Word &w : words)
            QVERIFY2(QRectF(50, 50, 512, 692).contains(w.box), qPrintable(w.text));
        QVERIFY2(lineFrom(words, "Acme").startsWith("Acme " + PdfPage::missingMark() + " - Website"),
                 qPrintable(lineFrom(words, "Acme")));
        // the amount stands in its column as it would without the letters
        PdfPage plain;
        InvoiceData p = plainInvoice();
        drawInvoice(plain, p);
        const QList<Word> plainWords = wordsOf(plain, home, "plain.pdf");
        auto amountBox = [](const QList<Word> &ws) {
            for (const Word &w : ws)
                if (w.text == "$75.00")
                    return w.box;
            return QRectF();
        };
        QCOMPARE(amountBox(words).left(), amountBox(plainWords).left());
    }

    // Rows of wide letters are cut by their width: the description ends in
    // "..." at the right margin, every other cell prints whole in its place.
    void rowsOfWideLettersAreFittedByWidth_data()
    {
        QTest::addColumn<QString>("letters");
        QTest::newRow("capital W") << QString(80, 'W');
        QTest::newRow("capital M with blanks") << QString("MMMMMMMM ").repeated(9);
        QTest::newRow("fullwidth-looking Latin") << QString::fromUtf8("ÆŒ").repeated(40);
    }
    void rowsOfWideLettersAreFittedByWidth()
    {
        REQUIRE_PDF_TOOLS();
        QFETCH(QString, letters);
        TempHome home;
        InvoiceData d = plainInvoice();
        d.sessions.rows = {{"2024-03-05", "10:30", "125.50", "$1,250.00", letters, ""}};
        d.sessions.total = "$1,250.00";
        d.flatRates.rows = {{"2024-03-06", "$1,999.00", letters, ""}};
        d.flatRates.total = "$1,999.00";
        d.payments.rows = {{"2024-03-07", "$500.00", letters, ""}};
        d.payments.total = "$500.00";
        PdfPage page;
        drawInvoice(page, d);
        const QList<Word> words = wordsOf(page, home);
        for (const Word &w : words)
            QVERIFY2(w.box.right() <= 562.5, qPrintable(QString("%1 reaches %2").arg(w.text).arg(w.box.right())));
        for (const auto &[date, cells] :
             QList<QPair<QString, QString>>{{"2024-03-05", "2024-03-05 10:30 125.50 $1,250.00"},
                                            {"2024-03-06", "2024-03-06 $1,999.00"},
                                            {"2024-03-07", "2024-03-07 $500.00"}}) {
            const QString row = lineFrom(words, date);
            QVERIFY2(row.startsWith(cells + " "), qPrintable(row));
            QVERIFY2(row.endsWith("..."), qPrintable(row));
        }
    }

    // ---- wrapping ---------------------------------------------------------------------------

    // A text kept whole is broken, where it must be, into lines that each
    // fit the width as measured, and lose nothing: kerned capitals, long
    // words and non-ASCII letters alike.
    void textsKeptWholeFitTheirWidthAndLoseNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("kerned capitals") << QString("AVATAR.TOYOTA.WAVY-LTAV@YVAWAY.TO").repeated(6);
        QTest::newRow("one long word") << QString(300, 'W');
        QTest::newRow("long e-mail") << "accounts.payable.department.of.the.client.accounts.payable@"
                + QString(120, 'x') + ".com";
        QTest::newRow("accented") << QString::fromUtf8("é").repeated(40) + "@"
                + QString::fromUtf8("Ωmega.ü").repeated(12);
    }
    void textsKeptWholeFitTheirWidthAndLoseNothing()
    {
        QFETCH(QString, text);
        for (qreal width = 40; width <= 200; width += 7) {
            PdfPage page;
            page.setSize(10);
            page.drawWhole(text, 50, 100, width);
            const Op op = page.ops().last();
            page.setSize(op.size);
            QString joined;
            for (const QString &line : op.text.split('\n')) {
                QVERIFY2(
                    page.textWidth(line) <= width + 1e-6,
                    qPrintable(QString("%1 points: \"%2\" is %3 wide").arg(width).arg(line).arg(page.textWidth(line))));
                joined += line;
            }
            QCOMPARE(joined.remove(' '), QString(text).remove(' '));
        }
    }
};

HL_TEST(HostileTextTest)
#include "tst_hostile_text.moc"
