// How long each document takes to draw beside Qt drawing the very same
// texts plainly: the invoice of 1,000 sessions, 300 flat-rate items and
// 300 payments, the projects report of 2,000 projects and the client list
// of 3,000 clients, each drawn and finished to its PDF bytes.
//
// The floor takes the drawing operations the document was made of (its
// texts, with their font, size, weight, colour and place, its rules, bands
// and pages) and draws them with a bare QPdfWriter and QPainter, finished
// to the PDF bytes too: the same glyphs on the same pages, without the
// layout's measuring, fitting, cutting and noting of letters no face has.
// Floor and document are drawn one after the other in every round, in
// this one process; min/median/max of each and of document / floor.
#include "bench_common.h"
#include "documents/invoice.h"
#include "documents/pdf_page.h"
#include "documents/reports.h"

#include <QBuffer>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <cstdio>
#include <functional>

namespace {

InvoiceData invoice()
{
    InvoiceData d;
    d.client = QStringLiteral("Northwind Traders");
    d.project = QStringLiteral("Website relaunch");
    d.number = QStringLiteral("100042");
    d.date = QStringLiteral("12/26/26");
    d.clientName = QStringLiteral("Margaret Fitzgerald");
    d.clientEmail = QStringLiteral("margaret@northwind.example.com");
    d.clientPhone = QStringLiteral("+1 (503) 555-0199");
    d.clientAddress = QStringLiteral("1234 Northwest Westover Blvd\nSuite 5600\nPortland, OR 97210");
    d.status = 4;
    d.sessions.headings = QStringList{"Date", "Time", "Rate", "Amount", "Description"};
    d.flatRates.headings = QStringList{"Date", "Amount", "Description"};
    d.payments.headings = d.flatRates.headings;
    for (int i = 0; i < 1000; ++i) {
        const QString amount = Bench::money(7500 + 125 * (i % 400));
        d.sessions.rows << QStringList{QStringLiteral("2024-03-%1").arg(1 + i % 28, 2, 10, QChar('0')),
                                       QStringLiteral("1:30"),
                                       QStringLiteral("50"),
                                       amount,
                                       QStringLiteral("Wireframes and review of the checkout pages, round %1").arg(i),
                                       amount};
    }
    for (int i = 0; i < 300; ++i) {
        const QString amount = Bench::money(2000 + 100 * i);
        d.flatRates.rows << QStringList{QStringLiteral("2024-04-01"), amount,
                                        QStringLiteral("Hosting and domain, month %1").arg(i), amount};
        d.payments.rows << QStringList{QStringLiteral("2024-05-01"), amount, QStringLiteral("Deposit %1").arg(i),
                                       amount};
    }
    d.sessions.total = QStringLiteral("$1,234,567.00");
    d.flatRates.total = QStringLiteral("$50,850.00");
    d.payments.total = QStringLiteral("$50,850.00");
    d.amountDue = QStringLiteral("$1,234,567.00");
    d.settings.name = QStringLiteral("Jane Doe");
    d.settings.streetAddress = QStringLiteral("12 Harbour St");
    d.settings.cityCode = QStringLiteral("Springfield, OR 97477");
    d.settings.phone = QStringLiteral("555-0100");
    d.settings.email = QStringLiteral("jane@doe.example");
    d.settings.companyName = QStringLiteral("Doe Design");
    d.settings.footerText = QStringLiteral("Payment within 30 days.\nThank you for your business.");
    return d;
}

ProjectsReportData report()
{
    ProjectsReportData r;
    r.headings = QStringList{"Status", "Date", "Inv#", "Client", "Project", "Amount"};
    r.settings = invoice().settings;
    for (int i = 0; i < 2000; ++i) {
        const QString amount = Bench::money(100000 + 37 * i);
        r.rows << QStringList{QString(),
                              QStringLiteral("2024-01-%1").arg(1 + i % 28, 2, 10, QChar('0')),
                              QString::number(100000 + i),
                              Bench::clients().at(i % Bench::clients().size()),
                              QStringLiteral("Project number %1 of the year").arg(i),
                              amount,
                              QString::number(i % 5),
                              QStringLiteral("0"),
                              QString(),
                              amount};
    }
    return r;
}

ClientListData clientList()
{
    ClientListData l;
    l.headings = QStringList{"Company", "First Name", "Last Name", "Email", "Phone", "Address"};
    l.settings = invoice().settings;
    for (int i = 0; i < 3000; ++i)
        l.rows << QStringList{Bench::clients().at(i % Bench::clients().size()) + QStringLiteral(" %1").arg(i),
                              QStringLiteral("John"),
                              QStringLiteral("Smith"),
                              QStringLiteral("john.smith%1@example.com").arg(i),
                              QStringLiteral("+1 (503) 555-0199"),
                              QStringLiteral("1 Main St#&#Portland, OR 97210"),
                              QStringLiteral("note")};
    return l;
}

// The document's own drawing operations drawn plainly, one after the other.
QByteArray drawnPlainly(const QList<PdfPage::Op> &ops, PdfPage::Orientation orientation)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(72);
    writer.setPageLayout(
        QPageLayout(QPageSize(QPageSize::Letter),
                    orientation == PdfPage::Orientation::Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                    QMarginsF(0, 0, 0, 0), QPageLayout::Point));
    QPainter painter(&writer);
    QHash<QString, QString> printed;
    int page = 0;
    for (const PdfPage::Op &op : ops) {
        while (page < op.page) {
            writer.newPage();
            ++page;
        }
        QPen pen(op.colour);
        pen.setWidthF(1);
        painter.setPen(pen);
        switch (op.kind) {
        case PdfPage::Op::Text: {
            auto family = printed.constFind(op.font);
            if (family == printed.constEnd())
                family = printed.insert(op.font, PdfPage::printedFamily(op.font));
            QFont f(*family);
            f.setPointSizeF(op.size);
            f.setBold(op.bold);
            painter.setFont(f);
            qreal y = op.y;
            for (const QString &line : op.text.split(QLatin1Char('\n'))) {
                painter.drawText(QPointF(op.x, y), line);
                y += op.size * 1.2;
            }
            break;
        }
        case PdfPage::Op::Line:
            painter.drawLine(QPointF(op.x, op.y), QPointF(op.x2, op.y2));
            break;
        case PdfPage::Op::Rect:
            painter.fillRect(QRectF(op.x, op.y, op.x2, op.y2), op.colour);
            break;
        case PdfPage::Op::Picture:
            break;
        }
    }
    painter.end();
    return buffer.data();
}

struct Document {
    const char *name;
    PdfPage::Orientation orientation;
    std::function<void(PdfPage &)> draw;
};

}

int main(int argc, char **argv)
{
    Bench::Application bench(argc, argv);
    std::printf("Drawing each document beside Qt drawing the same texts plainly (Release build, offscreen)\n");
    const InvoiceData inv = invoice();
    const ProjectsReportData rep = report();
    const ClientListData cli = clientList();
    const QList<Document> documents{
        {"invoice, 1,000 sessions, 300 items, 300 payments", PdfPage::Orientation::Portrait,
         [&](PdfPage &p) { drawInvoice(p, inv); }},
        {"projects report, 2,000 projects", PdfPage::Orientation::Portrait,
         [&](PdfPage &p) { drawProjectsReport(p, rep); }},
        {"client list, 3,000 clients", PdfPage::Orientation::Landscape, [&](PdfPage &p) { drawClientList(p, cli); }},
    };
    for (const Document &doc : documents) {
        QList<PdfPage::Op> ops;
        int pages = 0;
        {
            PdfPage page(doc.orientation);
            doc.draw(page);
            ops = page.ops();
            pages = page.pageCount();
            if (!page.missingLetters().isEmpty())
                qFatal("a letter no face has");
        }
        Bench::Rounds r;
        // One round untimed first, so that every timed round finds the faces loaded.
        for (int round = -1; round < 9; ++round) {
            const double floor = Bench::timeMs([&] {
                if (drawnPlainly(ops, doc.orientation).isEmpty())
                    qFatal("no document");
            });
            const double drawn = Bench::timeMs([&] {
                PdfPage page(doc.orientation);
                doc.draw(page);
                if (page.pdf().isEmpty())
                    qFatal("no document");
            });
            if (round < 0)
                continue;
            r["floor: the same texts drawn plainly"].push_back(floor);
            r["document"].push_back(drawn);
            r["ratio document/floor"].push_back(drawn / floor);
        }
        const QString title = QStringLiteral("%1 (%2 pages, %3 texts)").arg(doc.name).arg(pages).arg(ops.size());
        r.print(qPrintable(title));
    }
    return 0;
}
