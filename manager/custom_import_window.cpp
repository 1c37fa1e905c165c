#include "manager/custom_import_window.h"

#include "app/dialogs.h"
#include "app/folders.h"
#include "app/form.h"
#include "app/list_box.h"
#include "app/safe_file.h"
#include "app/single_window.h"
#include "manager/csv_import.h"
#include "manager/manager_window.h"

#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>
#include <functional>

namespace {

QLabel *heading(QWidget *parent, const char *name, QRect rect, const QString &text)
{
    QLabel *l = Form::label(parent, name, rect, Form::LT, text);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QLabel *boldCaption(QWidget *parent, const char *name, QRect rect, const QString &text)
{
    QLabel *l = Form::label(parent, name, rect, Form::LT, text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLineEdit *columnField(QWidget *parent, const char *name, QRect rect, const QString &text)
{
    QLineEdit *e = Form::textField(parent, name, rect, Form::LT, text);
    e->setAlignment(Qt::AlignCenter);
    e->setFrame(true);
    return e;
}

}

CustomImportWindow::CustomImportWindow()
    : QDialog(nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("CustomImportWindow"));
    setWindowTitle(QStringLiteral("Data Import"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(667, 189);
    Form::setDesignSize(this, {667, 189});

    StaticText8 = Form::label(this, "StaticText8", {31, 20, 605, 79}, Form::LT,
                              QStringLiteral("Indicate which IMPORT DATA COLUMNS correspond to the appropriate CLIENT "
                                             "HEADINGS on the Clients tab in the Manager window. If the import data "
                                             "does not contain data for a Client Heading enter a zero."));
    StaticText8->setWordWrap(true);
    StaticText8->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont italic = StaticText8->font();
    italic.setItalic(true);
    StaticText8->setFont(italic);

    StaticText12 = boldCaption(this, "StaticText12", {39, 89, 140, 20}, QStringLiteral("Clients Tab Heading:"));
    StaticText1 = heading(this, "StaticText1", {191, 89, 67, 20}, QStringLiteral("Company"));
    StaticText3 = heading(this, "StaticText3", {270, 89, 66, 20}, QStringLiteral("First Name"));
    StaticText2 = heading(this, "StaticText2", {358, 89, 66, 20}, QStringLiteral("Last Name"));
    StaticText4 = heading(this, "StaticText4", {450, 89, 38, 20}, QStringLiteral("Email"));
    StaticText5 = heading(this, "StaticText5", {510, 89, 44, 20}, QStringLiteral("Phone"));
    StaticText6 = heading(this, "StaticText6", {566, 89, 55, 20}, QStringLiteral("Address"));
    // Right-aligned: it ends where the form has it end, with room to its
    // left for the bold text in any system font.
    StaticText7 = boldCaption(this, "StaticText7", {39, 115, 141, 20}, QStringLiteral("Data column #:"));

    EditField1 = columnField(this, "EditField1", {205, 113, 24, 22}, QStringLiteral("1"));
    EditField2 = columnField(this, "EditField2", {288, 115, 24, 22}, QStringLiteral("2"));
    EditField3 = columnField(this, "EditField3", {376, 113, 24, 22}, QStringLiteral("3"));
    EditField4 = columnField(this, "EditField4", {454, 113, 24, 22}, QStringLiteral("4"));
    EditField5 = columnField(this, "EditField5", {518, 113, 24, 22}, QStringLiteral("5"));
    EditField6 = columnField(this, "EditField6", {579, 113, 24, 22}, QStringLiteral("6"));

    PushButton2 = Form::pushButton(this, "PushButton2", {440, 149, 80, 20}, Form::LT, QStringLiteral("Cancel"));
    PushButton2->setAutoDefault(false);
    PushButton1 = Form::pushButton(this, "PushButton1", {541, 149, 80, 20}, Form::LT, QStringLiteral("Import"));
    PushButton1->setDefault(true);

    setTabOrder(EditField1, EditField2);
    setTabOrder(EditField2, EditField3);
    setTabOrder(EditField3, EditField4);
    setTabOrder(EditField4, EditField5);
    setTabOrder(EditField5, EditField6);
    setTabOrder(EditField6, PushButton1);
    setTabOrder(PushButton1, PushButton2);
    EditField1->setFocus();

    connect(PushButton1, &QPushButton::clicked, this, &CustomImportWindow::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &CustomImportWindow::PushButton2_Action);
}

void CustomImportWindow::PushButton1_Action()
{
    const CsvImport::Columns columns = {
        CsvImport::columnNumber(EditField1->text()), CsvImport::columnNumber(EditField2->text()),
        CsvImport::columnNumber(EditField3->text()), CsvImport::columnNumber(EditField4->text()),
        CsvImport::columnNumber(EditField5->text()), CsvImport::columnNumber(EditField6->text()),
    };

    managerWindow *manager = existing<managerWindow>();
    if (!manager) {
        close();
        return;
    }

    const QString path = Dialogs::openFile(this, QStringLiteral("Select a data file"), QString(), Folders::documents(),
                                           QStringLiteral("Text and comma-separated files (*.txt *.text *.csv);;"
                                                          "All files (*)"));
    if (path.isEmpty())
        return;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Dialogs::warning(this, QStringLiteral("The file could not be opened."), file.errorString());
        return;
    }
    const int before = manager->clientListbox->rowCount();
    importFile(file, columns, manager->clientListbox);
    // An import that did not finish takes its rows away again; one that did
    // reaches the clients file at once.
    if (manager->clientListbox->rowCount() != before)
        manager->saveClients();
}

void CustomImportWindow::importFile(QFile &file, const CsvImport::Columns &columns, ListBox *list)
{
    // The file is read twice, a piece at a time, so that a large one is
    // never held whole: once to tell its encoding, once for the clients.
    // Long work shows its progress and can be cancelled.
    constexpr qint64 kPiece = qint64(1) << 20;
    constexpr int kCheckSteps = 100, kSteps = 1000;
    const qint64 size = std::max<qint64>(file.size(), 1);
    QProgressDialog progress(QStringLiteral("Importing clients from \"%1\"...").arg(QFileInfo(file).fileName()),
                             QStringLiteral("Cancel"), 0, kSteps, this);
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(progressShowsAfterMs);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    const auto going = [&](int from, int span, qint64 done) {
        progress.setValue(from + int(std::min<qint64>(done, size) * span / size));
        return !progress.wasCanceled();
    };
    const auto readFailed = [&](const QString &reason) {
        progress.close();
        Dialogs::warning(this, QStringLiteral("The file could not be read."),
                         QStringLiteral("%1 No client was added.").arg(reason));
    };

    // Hands every piece of the file, from its start, to `take`; false when
    // the reading failed (the user is told) or was cancelled.
    const auto eachPiece = [&](int from, int span, const std::function<void(const QByteArray &)> &take) {
        qint64 done = 0;
        bool cancelled = false;
        const SafeFile::ReadResult read = SafeFile::readPieces(file.fileName(), kPiece, [&](const QByteArray &piece) {
            take(piece);
            done += piece.size();
            cancelled = !going(from, span, done);
            return !cancelled;
        });
        if (!read.ok)
            readFailed(read.error);
        return read.ok && !cancelled;
    };

    CsvImport::EncodingCheck check;
    if (!eachPiece(0, kCheckSteps, [&](const QByteArray &piece) { check.feed(piece); }))
        return;

    // The rows follow the file's order after the last client; none is
    // selected and the list does not scroll to them. They are made a piece
    // at a time, drawn once at the end, and taken away again if the import
    // does not finish.
    const int first = list->rowCount();
    const bool sorting = list->isSortingEnabled();
    const bool updates = list->updatesEnabled();
    list->setSortingEnabled(false);
    list->setUpdatesEnabled(false);
    bool finished = false;
    const auto restore = qScopeGuard([&] {
        if (!finished)
            list->setRowCount(first);
        list->setSortingEnabled(sorting);
        list->setUpdatesEnabled(updates);
    });
    QList<QStringList> records;
    const auto addRows = [&] {
        QList<QStringList> rows;
        rows.reserve(records.size());
        for (const QStringList &record : std::as_const(records))
            rows << CsvImport::clientRow(record, columns);
        records.clear();
        list->addRows(rows);
    };

    CsvImport::Decoder decoder(check.isUtf8());
    CsvImport::Parser parser;
    if (!eachPiece(kCheckSteps, kSteps - kCheckSteps, [&](const QByteArray &piece) {
            parser.feed(decoder.decode(piece), records);
            addRows();
        }))
        return;
    parser.feed(decoder.finish(), records);
    const bool closed = parser.finish(records);
    addRows();
    progress.close();

    if (!closed) {
        Dialogs::warning(this, QStringLiteral("The file could not be imported."),
                         QStringLiteral("A field in quotes that begins on line %1 has no closing quote, so where "
                                        "it ends cannot be told. No client was added.")
                             .arg(parser.unclosedQuoteLine()));
        return;
    }
    if (list->rowCount() == first) {
        Dialogs::message(this, QStringLiteral("The file holds no clients."));
        return;
    }
    finished = true;
    close();
}

void CustomImportWindow::PushButton2_Action()
{
    close();
}

void CustomImportWindow::keyPressEvent(QKeyEvent *event)
{
    // No button answers the Escape key.
    if (event->key() == Qt::Key_Escape) {
        // Accepted and not passed on, because QDialog would close the window on Escape. Other keys
        // go to the base class, which lets Return press the default button.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
