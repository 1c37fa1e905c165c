// Documents of any script, any length and any total, read back from the
// written PDFs: every cell of a row in its column whatever script it holds,
// no text where it cannot be read, no letter cut in two, no character lost
// without a word, and every total true.
#include "documents/invoice.h"
#include "documents/pdf_page.h"
#include "documents/reports.h"
#include "ledger/money.h"
#include "pdf_tools.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QTest>

using Op = PdfPage::Op;
using PdfTools::Word;

namespace {

const QString kMost = QStringLiteral("$999,999,999,999,999.99");

InvoiceData plainInvoice()
{
    InvoiceData d;
    d.client = "Acme";
    d.project = "Website";
    d.number = "100042";
    d.date = "12/26/26";
    d.amountDue = "$75.00";
    d.sessions.headings = QStringList{"Date", "Time", "Rate", "Amount", "Description"};
    d.flatRates.headings = QStringList{"Date", "Amount", "Description"};
    d.payments.headings = d.flatRates.headings;
    d.sessions.rows = {{"2024-03-05", "1:30", "50", "$75.00", "Landing page", "$75.00"}};
    d.sessions.total = "$75.00";
    d.settings.currency = "$";
    return d;
}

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
};

HL_TEST(HostileTextTest)
#include "tst_hostile_text.moc"
