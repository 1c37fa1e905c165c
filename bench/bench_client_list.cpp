// How long the client list takes to draw when its e-mail addresses are
// long: the wrapping of a text that must stay whole must cost time linear
// in the text's length.
//
// Round by round in this one process, 3,000 clients each:
//   plain   e-mail addresses of some twenty characters;
//   long    e-mail addresses of 200 characters, which are drawn at the
//           smallest size on several lines;
// both drawn on a landscape document and finished to its PDF bytes, and
// prints min/median/max of each and of long / plain. The long addresses
// hold 3.4 times the characters of the plain ones, and every character is a
// glyph the PDF holds, so that ratio bounds what drawing them can cost.
//
// Then the wrapping alone: the 3,000 long addresses drawn whole (sized and
// wrapped in their column) against the floor of drawing the very same
// lines, already broken, at the same size.
#include "bench_common.h"
#include "documents/pdf_page.h"
#include "documents/reports.h"

#include <cstdio>

namespace {

ClientListData clientList(int clients, bool longEmail)
{
    ClientListData l;
    l.headings = QStringList{"Company", "First Name", "Last Name", "Email", "Phone", "Address"};
    l.settings.companyName = QStringLiteral("Doe Design");
    for (int i = 0; i < clients; ++i) {
        QString email = QStringLiteral("client%1@example.com").arg(i);
        if (longEmail) {
            const QString local = QStringLiteral("accounts.payable.department.of.client.%1.").arg(i);
            email = local.repeated(3) + QStringLiteral("@");
            email += QString(200 - email.size() - 4, QLatin1Char('x')) + QStringLiteral(".com");
        }
        l.rows << QStringList{QStringLiteral("Client %1").arg(i),
                              QStringLiteral("John"),
                              QStringLiteral("Smith"),
                              email,
                              QStringLiteral("+1 (503) 555-0199"),
                              QStringLiteral("1 Main St#&#Portland"),
                              QString()};
    }
    return l;
}

double draw(const ClientListData &list)
{
    return Bench::timeMs([&] {
        PdfPage page(PdfPage::Orientation::Landscape);
        drawClientList(page, list);
        if (page.pdf().isEmpty())
            qFatal("no document");
    });
}

}

int main(int argc, char **argv)
{
    Bench::Application bench(argc, argv);
    std::printf("Drawing the client list of 3,000 clients (Release build, offscreen platform)\n");
    const ClientListData plain = clientList(3000, false);
    const ClientListData longer = clientList(3000, true);
    if (longer.rows.first().at(3).size() != 200)
        qFatal("the long e-mail is not 200 characters");
    Bench::Rounds r;
    // One round untimed first, so that every timed round finds the faces loaded.
    for (int round = -1; round < 7; ++round) {
        const double p = draw(plain);
        const double l = draw(longer);
        if (round < 0)
            continue;
        r["plain"].push_back(p);
        r["long"].push_back(l);
        r["ratio long/plain"].push_back(l / p);
    }
    r.print("3,000 clients", "long / plain at most 3x");

    // the lines drawWhole chooses, found once, for the floor
    QStringList emails, broken;
    {
        PdfPage page(PdfPage::Orientation::Landscape);
        page.setSize(10);
        for (const QStringList &row : longer.rows) {
            emails << row.at(3);
            page.drawWhole(row.at(3), 320, 100, 136);
            broken << page.ops().last().text;
        }
    }
    auto drawAll = [](const QStringList &texts, bool whole) {
        return Bench::timeMs([&] {
            PdfPage page(PdfPage::Orientation::Landscape);
            page.setSize(whole ? 10 : 7);
            for (const QString &t : texts) {
                if (whole)
                    page.drawWhole(t, 320, 100, 136);
                else
                    page.drawText(t, 320, 100);
                page.nextPage();
            }
            if (page.pdf().isEmpty())
                qFatal("no document");
        });
    };
    Bench::Rounds w;
    for (int round = -1; round < 7; ++round) {
        const double floor = drawAll(broken, false);
        const double whole = drawAll(emails, true);
        if (round < 0)
            continue;
        w["floor: the lines drawn"].push_back(floor);
        w["drawn whole"].push_back(whole);
        w["ratio whole/floor"].push_back(whole / floor);
    }
    w.print("3,000 long e-mail addresses, each on its own page");
    return 0;
}
