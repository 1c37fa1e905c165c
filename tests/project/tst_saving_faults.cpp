// A project window and its file when things go wrong: files with other
// line ends, another program changing the file under an open window, a
// save that fails as the window closes or the program quits, and saves
// that write no more than they must.
#include "app/app.h"
#include "app/globals.h"
#include "app/list_box.h"
#include "app/safe_file.h"
#include "app/ticks.h"
#include "ledger/project_file.h"
#include "project/edit_session_window.h"
#include "project/session_window.h"
#include "support/project_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTextEdit>

namespace {

const QString kName = QStringLiteral("0|2024-03-05|Acme|Website|100001");
const QStringList kLines = {
    "session@#@2024-03-05@#@01:30@#@50.00@#@$75.00@#@Logo design@#@$75.00@#@",
    "session@#@2024-03-06@#@00:30@#@50.00@#@$25.00@#@Call@#@$25.00@#@",
    "flatrate@#@2024-03-06@#@$120.00@#@Hosting @# @ yearly@#@$120.00@#@",
    "payment@#@2024-03-10@#@$100.00@#@Deposit@#@$100.00@#@",
    "#####",
    "0",
    "100001",
    "$120.00",
    "2024-03-05@#@In Progress@#@",
    "#####",
    "Call the client first",
    "#####",
    "50.00",
};

QByteArray projectBytes(const QByteArray &lineEnd = "\n")
{
    QByteArray bytes = Fixture::lines(kLines);
    bytes.replace("\n", lineEnd);
    return bytes;
}

// The project in the program's own form (a description holding "@#@"
// as the cell format writes it).
QByteArray savedBytes()
{
    return projectBytes();
}

// The project's file, in the program's own form.
QString projectOnDisk()
{
    return Fixture::write(gHRLFolder + "/" + kName, savedBytes());
}

// Another copy of the program puts its version of the project there; its bytes.
QByteArray changeElsewhere(const QString &path)
{
    QByteArray theirs = savedBytes();
    theirs.replace("\n50.00\n", "\n65.00\n");
    Fixture::write(path, theirs);
    return theirs;
}

// The versions kept aside, by name.
QString otherVersionsFolder()
{
    return gDataFolder + "/Other versions";
}

QStringList otherVersions()
{
    return QDir(otherVersionsFolder()).entryList(QDir::Files);
}

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts the files the writer puts in place.
struct WriteCounter {
    QStringList paths;
    WriteCounter()
    {
        SafeFile::Testing::setObserver([this](const QString &p) { paths << p; });
    }
    ~WriteCounter() { SafeFile::Testing::setObserver({}); }
};

// Types a new rate for the first session in the Edit Session dialog and
// saves it; false when the dialog did not open.
bool editFirstSessionsRate(SessionWindow *w, const QString &rate)
{
    w->sessionBox->setSelectedRow(0);
    EditSessionWindow1 *d = EditSessionWindow1::openFor(w);
    if (!d)
        return false;
    d->rateField->selectAll();
    QTest::keyClicks(d->rateField, rate);
    QTest::mouseClick(d->SaveButton, Qt::LeftButton);
    return true;
}

void endASession(SessionWindow *w)
{
    QTest::mouseClick(w->startButton, Qt::LeftButton);
    Ticks::advanceSeconds(1800);
    w->Timer1_Action();
    QTest::mouseClick(w->endButton, Qt::LeftButton);
}

// A project file of random lines: lines of each kind, whole and damaged,
// markers, unknown tags, surplus and missing cells, empty lines, other
// line ends, characters the notes field changes and bytes that are not
// UTF-8.
QByteArray randomProjectFile(QRandomGenerator &rng)
{
    static const QList<QByteArray> pieces = {"session@#@2024-03-05@#@01:30@#@50.00@#@$75.00@#@Logo design@#@$75.00@#@",
                                             "session@#@2024-03-06@#@00:30@#@@#@$25.00@#@Call@#@@#@",
                                             "Session@#@2024-03-07@#@01:00@#@50.00@#@$50.00@#@Review@#@$50.00@#@",
                                             "session@#@x@#@",
                                             "flatrate@#@2024-03-06@#@$120.00@#@Hosting @# @ yearly@#@$120.00@#@",
                                             "flatrate@#@2024-03-06@#@$9,999,999,999.00@#@big@#@@#@extra@#@",
                                             "payment@#@2024-03-10@#@$100.00@#@Deposit@#@$1.00@#@",
                                             "@#@no tag@#@",
                                             "#####",
                                             "#####",
                                             "#####",
                                             "0",
                                             "4",
                                             "7",
                                             " 3",
                                             "100001",
                                             "$120.00",
                                             "$1@#@.00@#@",
                                             "",
                                             "2024-03-05@#@In Progress@#@",
                                             "2024-03-05@#@Paid@#@by phone@#@",
                                             "Call\xc2\xa0the client@#@then\xef\xb7\x90send",
                                             "Notes \xe9 Latin-1",
                                             "\xff\xfe",
                                             "Brief.pdf@#@/tmp@#@",
                                             "gone@#@/no/such/file@#@",
                                             "50.00",
                                             "0.75",
                                             "\r",
                                             "@#@",
                                             "#"};
    QByteArray out;
    const int lines = int(rng.bounded(16));
    static const QList<QByteArray> ends = {"\n", "\n", "\n", "\r\n", "\r"};
    for (int i = 0; i < lines; ++i) {
        QByteArray line = pieces.at(int(rng.bounded(pieces.size())));
        if (rng.bounded(8) == 0 && !line.isEmpty())
            line.insert(int(rng.bounded(line.size())), char(rng.bounded(256)));
        out += line + ends.at(int(rng.bounded(ends.size())));
    }
    if (rng.bounded(6) == 0)
        out.chop(1);
    return out;
}

}

class SavingFaultsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Ticks::useManualClock(true);
        SafeFile::Testing::clearFault();
    }
    void cleanup()
    {
        SafeFile::Testing::clearFault();
        gFrontWindow = nullptr;
    }

    // Opening writes nothing, whatever the file holds. Closing without an
    // edit writes nothing when the file holds what the window would write;
    // otherwise it writes that: the grand total the lists make in place of
    // the stored one, and line ends laid out otherwise, of which the file as
    // it was is kept in "Other versions" first and told. A total line
    // holding "@#@" is no total: it is the first status change of a file
    // whose total is missing.
    void openingWritesNothingAndClosingWritesWhatTheWindowHolds_data()
    {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<QByteArray>("storedTotal");
        QTest::addColumn<int>("history");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("keptAside");
        QTest::newRow("LF") << QByteArray("\n") << QByteArray("$120.00") << 1 << false << false;
        QTest::newRow("CR LF") << QByteArray("\r\n") << QByteArray("$120.00") << 1 << true << true;
        QTest::newRow("lone CR") << QByteArray("\r") << QByteArray("$120.00") << 1 << true << true;
        QTest::newRow("wrong total") << QByteArray("\n") << QByteArray("$1.00") << 1 << true << false;
        QTest::newRow("a total the lists are far from")
            << QByteArray("\n") << QByteArray("$999.00") << 1 << true << false;
        QTest::newRow("no amount for a total") << QByteArray("\n") << QByteArray("twelve") << 1 << true << false;
        QTest::newRow("empty total") << QByteArray("\n") << QByteArray("") << 1 << true << false;
        QTest::newRow("lone CR, total with cell separators")
            << QByteArray("\r") << QByteArray("$120@#@.00@#@") << 2 << true << true;
    }
    void openingWritesNothingAndClosingWritesWhatTheWindowHolds()
    {
        QFETCH(QByteArray, lineEnd);
        QFETCH(QByteArray, storedTotal);
        QFETCH(int, history);
        QFETCH(bool, written);
        QFETCH(bool, keptAside);
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        QByteArray bytes = savedBytes();
        bytes.replace("\n$120.00\n", "\n" + storedTotal + "\n");
        bytes.replace("\n", lineEnd);
        const QString path = Fixture::write(gHRLFolder + "/" + kName, bytes);
        WriteCounter writes;
        QPointer<SessionWindow> w = openProjectWindow(path);
        QCOMPARE(w->sessionBox->rowCount(), 2);
        QCOMPARE(w->flatRateListbox->rowCells(0).at(2), QString("Hosting @#@ yearly"));
        QCOMPARE(w->paymentsListbox->rowCount(), 1);
        QCOMPARE(w->statusHistoryBox->rowCount(), history);
        QCOMPARE(w->rateField->text(), QString("50.00"));
        QCOMPARE(w->grandTotalLabel->text(), QString("$120.00"));
        Ticks::advance(Ticks::ticksOf(100));   // the hidden copies are filled
        QCOMPARE(writes.paths, QStringList());
        QCOMPARE(Fixture::read(path), bytes);
        if (keptAside)
            dialogs.message("held content this window cannot show");
        QVERIFY(w->close());
        flushDeletes();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(QDir(gHRLFolder).entryList(QDir::Files | QDir::Hidden), QStringList{kName});
        if (!written) {
            QCOMPARE(Fixture::read(path), bytes);
            QCOMPARE(writes.paths, QStringList());
        } else {
            QCOMPARE(writes.paths.size(), keptAside ? 2 : 1);
            QByteArray expected = savedBytes();
            if (history == 2)   // the first status change, under the total
                expected.replace("\n$120.00\n", "\n$120.00\n$120@#@.00@#@\n");
            QCOMPARE(Fixture::read(path), expected);
        }
        const QStringList others = otherVersions();
        QCOMPARE(others.size(), keptAside ? 1 : 0);
        if (keptAside)
            QCOMPARE(Fixture::read(otherVersionsFolder() + "/" + others.first()), bytes);

        // What the window wrote it writes again: a second opening and closing
        // writes nothing.
        WriteCounter again;
        w = openProjectWindow(path);
        QVERIFY(w->close());
        flushDeletes();
        QCOMPARE(again.paths, QStringList());
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // A file holding what the window cannot show: opening it writes
    // nothing; the first save, closing without an edit included, first
    // keeps the file as it was in "Other versions" and says so, and what the
    // user did not touch is written as it was read.
    void whatTheWindowCannotShowIsKeptBeforeTheFirstSave_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("told");
        QTest::addColumn<bool>("onClose");   // kept by the closing save, no edit made
        QByteArray unknownTag = savedBytes();
        unknownTag.replace("flatrate@#@",
                           "Session@#@2024-03-07@#@01:00@#@50.00@#@$50.00@#@Review@#@$50.00@#@\nflatrate@#@");
        QByteArray surplus = savedBytes();
        surplus.replace("@#@Call@#@$25.00@#@\n", "@#@Call@#@$25.00@#@left over@#@\n");
        QByteArray surplusHistory = savedBytes();
        surplusHistory.replace("@#@In Progress@#@\n", "@#@In Progress@#@by phone@#@\n");
        QTest::newRow("unknown record tag") << unknownTag << "does not know, the first beginning \"Session\"" << false;
        QTest::newRow("unknown record tag, on closing")
            << unknownTag << "does not know, the first beginning \"Session\"" << true;
        QTest::newRow("cells beyond a session's") << surplus << "cells beyond the columns" << false;
        QTest::newRow("cells beyond a session's, on closing") << surplus << "cells beyond the columns" << true;
        QTest::newRow("cells beyond a status change's") << surplusHistory << "cells beyond the columns" << false;
        QTest::newRow("cells beyond a status change's, on closing")
            << surplusHistory << "cells beyond the columns" << true;
        QTest::newRow("lines after the rate") << savedBytes() + "65.00\nmore\n"
                                              << "lines after the rate" << false;
        QTest::newRow("lines after the rate, on closing") << savedBytes() + "65.00\nmore\n"
                                                          << "lines after the rate" << true;
        QTest::newRow("no UTF-8") << QByteArray(savedBytes()).replace("Logo design", "Logo d\xe9sign") << "not UTF-8"
                                  << false;
        QTest::newRow("no UTF-8, on closing")
            << QByteArray(savedBytes()).replace("Logo design", "Logo d\xe9sign") << "not UTF-8" << true;
        QTest::newRow("CR LF line ends") << QByteArray(savedBytes()).replace("\n", "\r\n") << "laid out otherwise"
                                         << false;
        QTest::newRow("CR LF line ends, on closing")
            << QByteArray(savedBytes()).replace("\n", "\r\n") << "laid out otherwise" << true;
    }
    void whatTheWindowCannotShowIsKeptBeforeTheFirstSave()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, told);
        TempHome home;
        home.makeProgramFolders();
        const QString path = Fixture::write(gHRLFolder + "/" + kName, bytes);
        WriteCounter writes;
        ScriptedDialogs dialogs;
        QPointer<SessionWindow> w = openProjectWindow(path);
        Ticks::advance(Ticks::ticksOf(100));
        QCOMPARE(writes.paths, QStringList());
        QCOMPARE(Fixture::read(path), bytes);
        QFETCH(bool, onClose);
        QCOMPARE(w->sessionBox->rowCount(), 2);
        dialogs.message("held content this window cannot show");
        if (!onClose) {
            QTest::mouseClick(w->PushButton8, Qt::LeftButton);   // a new payment
            QTest::keyClicks(w->paymentsListbox->activeCellEditor(), "5");
            QTest::keyClick(w->paymentsListbox->activeCellEditor(), Qt::Key_Return);
        }
        QVERIFY(w->close());
        flushDeletes();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(dialogs.seen().first().explanation.contains(told));
        const QStringList others = otherVersions();
        QCOMPARE(others.size(), 1);
        QVERIFY(others.first().startsWith(kName + " (as it was "));
        QVERIFY(dialogs.seen().first().explanation.contains(others.first()));
        QCOMPARE(Fixture::read(otherVersionsFolder() + "/" + others.first()), bytes);
        const QByteArray written = Fixture::read(path);
        QVERIFY(written.contains("\npayment@#@2024-03-10@#@$100.00@#@Deposit@#@$100.00@#@\n"));
        if (onClose)
            QVERIFY(written.contains("@#@Deposit@#@$100.00@#@\n#####\n0\n100001\n$120.00\n"));
        else
            QVERIFY(written.contains("@#@$5.00@#@@#@$5.00@#@\n#####\n0\n100001\n$115.00\n"));
        QVERIFY(written.endsWith("\n#####\nCall the client first\n#####\n50.00\n"));

        // Kept once: the next edit writes the file alone.
        w = openProjectWindow(path);
        w->rateField->setText("60.00");
        QVERIFY(w->close());
        flushDeletes();
        QCOMPARE(otherVersions().size(), 1);
    }

    // A project saved while the default rate was still empty (a new
    // project made before the preferences were ever opened) holds nothing
    // the window cannot show: the window shows its own rate for an empty
    // one. Its first edit saves the project without keeping a copy aside
    // and without a word.
    void filesThisProgramWritesAreNotKeptAside_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("written");   // how the file ends after a payment of 5
        QTest::newRow("saved with an empty default rate")
            << QByteArray("#####\n0\n100001\n00.00\n#####\n\n#####\n\n")
            << QByteArray("@#@$5.00@#@@#@$5.00@#@\n#####\n0\n100001\n$-5.00\n#####\n\n#####\n30.00\n");
        QTest::newRow("an empty rate after sessions")
            << QByteArray("session@#@2024-03-05@#@01:00@#@@#@$0.00@#@Call@#@$0.00@#@\n#####\n0\n100001\n$0.00\n#####"
                          "\n\n#####\n\n")
            << QByteArray("@#@$5.00@#@@#@$5.00@#@\n#####\n0\n100001\n$-5.00\n#####\n\n#####\n30.00\n");
    }
    void filesThisProgramWritesAreNotKeptAside()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, written);
        TempHome home;
        home.makeProgramFolders();
        const QString path = Fixture::write(gHRLFolder + "/" + kName, bytes);
        ScriptedDialogs dialogs;
        QPointer<SessionWindow> w = openProjectWindow(path);
        QTest::mouseClick(w->PushButton8, Qt::LeftButton);   // a new payment
        QTest::keyClicks(w->paymentsListbox->activeCellEditor(), "5");
        QTest::keyClick(w->paymentsListbox->activeCellEditor(), Qt::Key_Return);
        QVERIFY(w->close());
        flushDeletes();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(otherVersions(), QStringList());
        const QByteArray now = Fixture::read(path);
        QVERIFY2(now.endsWith(written), now.constData());
    }

    // A file whose grand-total line is missing keeps its first status
    // change as one, its notes as notes and its rate as the rate.
    void aMissingTotalLineLosesNoStatusChange()
    {
        TempHome home;
        home.makeProgramFolders();
        QByteArray bytes = savedBytes();
        bytes.replace("\n$120.00\n2024-03-05", "\n2024-03-05");
        const QString path = Fixture::write(gHRLFolder + "/" + kName, bytes);
        QCOMPARE(readProjectAmount(path), QString());
        ScriptedDialogs dialogs;
        dialogs.message("held content this window cannot show");
        QPointer<SessionWindow> w = openProjectWindow(path);
        QCOMPARE(w->statusHistoryBox->rowCount(), 1);
        QCOMPARE(w->statusHistoryBox->rowCells(0), (QStringList{"2024-03-05", "In Progress"}));
        QCOMPARE(w->notesField->toPlainText(), QString("Call the client first"));
        QCOMPARE(w->rateField->text(), QString("50.00"));
        QCOMPARE(w->grandTotalLabel->text(), QString("$120.00"));
        w->rateField->setText("60.00");
        QVERIFY(w->close());
        flushDeletes();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(Fixture::read(path), QByteArray(savedBytes()).replace("\n50.00\n", "\n60.00\n"));
    }

    // Notes the user did not change keep every character of the file, those
    // the notes field gives back otherwise included.
    void untouchedNotesKeepTheirCharacters_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::newRow("no-break space") << QString("Call\u00a0the client first");
        QTest::newRow("noncharacter") << QString("Call\ufdd0the client first");
        QTest::newRow("two lines and both") << QString("Call\u00a0the@#@client\ufdd0first");
    }
    void untouchedNotesKeepTheirCharacters()
    {
        QFETCH(QString, notes);
        TempHome home;
        home.makeProgramFolders();
        QByteArray bytes = savedBytes();
        bytes.replace("\nCall the client first\n", "\n" + notes.toUtf8() + "\n");
        const QString path = Fixture::write(gHRLFolder + "/" + kName, bytes);
        ScriptedDialogs dialogs;
        QPointer<SessionWindow> w = openProjectWindow(path);
        w->rateField->setText("60.00");
        QVERIFY(w->close());
        flushDeletes();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(Fixture::read(path), QByteArray(bytes).replace("\n50.00\n", "\n60.00\n"));
        QCOMPARE(otherVersions(), QStringList());
    }

    // Random project files opened in the project window: opening writes
    // nothing. Closing without an edit leaves a file alone when it holds
    // what the window would write, and otherwise writes that, having kept
    // the file as it was in "Other versions" when the window could not show
    // all of it; what the window wrote, it does not write again.
    void randomFilesOpenedWriteNothingAndClosedHoldWhatTheWindowShows()
    {
        TempHome home;
        home.makeProgramFolders();
        QRandomGenerator rng(20261231);
        const QString path = gHRLFolder + "/" + kName;
        const auto fail = [](const char *what, int i, const QByteArray &bytes) {
            QFAIL(qPrintable(QStringLiteral("file %1 %2: %3")
                                 .arg(i)
                                 .arg(QString::fromLatin1(what))
                                 .arg(QString::fromLatin1(bytes.toPercentEncoding(" @#$:.,")))));
        };
        for (int i = 0; i < 400; ++i) {
            const QByteArray bytes = randomProjectFile(rng);
            QDir(otherVersionsFolder()).removeRecursively();
            for (const QString &name : QDir(gHRLFolder).entryList(QDir::Files | QDir::Hidden))
                QFile::remove(gHRLFolder + "/" + name);
            Fixture::write(path, bytes);
            ScriptedDialogs dialogs;   // what is told is not waited for here
            {
                WriteCounter writes;
                QPointer<SessionWindow> w = openProjectWindow(path);
                Ticks::advance(Ticks::ticksOf(100));
                if (!writes.paths.isEmpty() || Fixture::read(path) != bytes)
                    return fail("written on opening", i, bytes);
                if (!w->close()) {
                    // A number that makes no file name: the save fails and
                    // writes nothing; the user may close without saving.
                    if (Fixture::read(path) != bytes || !writes.paths.isEmpty())
                        return fail("changed by a save that failed", i, bytes);
                    ScriptedDialogs closing;
                    closing.confirm("could not be saved", true);
                    QVERIFY(w->close());
                    flushDeletes();
                    continue;
                }
                flushDeletes();
                const QStringList names = QDir(gHRLFolder).entryList(QDir::Files | QDir::Hidden);
                if (names.size() != 1)
                    return fail("not one project file after closing", i, bytes);
                const bool keptAside = !otherVersions().isEmpty();
                if (keptAside && Fixture::read(otherVersionsFolder() + "/" + otherVersions().first()) != bytes)
                    return fail("kept aside otherwise", i, bytes);
                if (writes.paths.isEmpty() && names.first() != kName)
                    return fail("renamed without a write", i, bytes);
            }
            // A second round may write once more (a rate line the window
            // wrote empty reads as the window's own rate); then nothing.
            bool settled = false;
            for (int round = 0; round < 2 && !settled; ++round) {
                const QString now = gHRLFolder + "/" + QDir(gHRLFolder).entryList(QDir::Files).first();
                const QByteArray written = Fixture::read(now);
                WriteCounter again;
                QPointer<SessionWindow> w = openProjectWindow(now);
                Ticks::advance(Ticks::ticksOf(100));
                QVERIFY(w->close());
                flushDeletes();
                settled = again.paths.isEmpty() && Fixture::read(now) == written;
            }
            if (!settled)
                return fail("written again and again", i, bytes);
        }
    }

    // A save after the rows were sorted writes them in their new order,
    // however many saves came before.
    void aSaveAfterSortingWritesTheNewOrder()
    {
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        const QString path = projectOnDisk();
        QPointer<SessionWindow> w = openProjectWindow(path);
        Ticks::advance(Ticks::ticksOf(100));
        QVERIFY(w->saveProject());
        QVERIFY(Fixture::read(path).startsWith("session@#@2024-03-05@#@01:30@#@"));
        QHeaderView *header = w->sessionBox->horizontalHeader();
        for (int click = 0; click < 2 && w->sessionBox->cell(0, 3) == "$75.00"; ++click) {
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(3) + 5, header->height() / 2));
            Ticks::advance(Ticks::ticksOf(1000));
        }
        QCOMPARE(w->sessionBox->cell(0, 3), QString("$25.00"));
        QVERIFY(w->saveProject());
        QVERIFY(Fixture::read(path).startsWith("session@#@2024-03-06@#@00:30@#@50.00@#@$25.00@#@Call@#@$25.00@#@\n"
                                               "session@#@2024-03-05@#@01:30@#@"));
        w->closeWithoutAsking();
        flushDeletes();
    }

    void anEditWritesTheFileOnce_data()
    {
        QTest::addColumn<int>("edit");
        QTest::newRow("ending a session") << 0;
        QTest::newRow("deleting a session") << 1;
        QTest::newRow("editing a session") << 2;
    }
    void anEditWritesTheFileOnce()
    {
        QFETCH(int, edit);
        const bool deleteOne = edit == 1;
        TempHome home;
        home.makeProgramFolders();
        ScriptedDialogs dialogs;
        const QString path = projectOnDisk();
        QPointer<SessionWindow> w = openProjectWindow(path);
        WriteCounter writes;
        if (deleteOne) {
            w->sessionBox->setSelectedRow(1);
            dialogs.confirm("Are you sure you want to delete this item?", true);
            QTest::mouseClick(w->DeleteButton, Qt::LeftButton);
            QCOMPARE(w->sessionBox->rowCount(), 1);
            QCOMPARE(Fixture::read(path).count("session@#@"), 1);
        } else if (edit == 2) {
            QVERIFY(editFirstSessionsRate(w, "60.00"));
            QVERIFY(Fixture::read(path).contains("@#@01:30@#@60.00@#@$90.00@#@"));
            // A second edit of the same row writes its new cells too.
            QVERIFY(editFirstSessionsRate(w, "70.00"));
            QVERIFY(Fixture::read(path).contains("@#@01:30@#@70.00@#@$105.00@#@"));
            QCOMPARE(writes.paths.size(), 2);
            writes.paths.removeLast();
        } else {
            endASession(w);
            QCOMPARE(w->sessionBox->rowCount(), 3);
            QVERIFY(Fixture::read(path).contains("@#@00:30@#@50.00@#@$25.00@#@@#@"));
        }
        QCOMPARE(writes.paths, QStringList{path});
        w->closeWithoutAsking();
        flushDeletes();
        QCOMPARE(writes.paths.size(), 1);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // Another copy of the program or a sync tool put a new version of the
    // file there while the window was open.
    void aFileChangedUnderAnOpenWindowIsKept()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString path = projectOnDisk();
        QPointer<SessionWindow> w = openProjectWindow(path);
        const QByteArray theirs = changeElsewhere(path);

        // Nothing changed in the window: its totals and closing leave
        // the other version alone, and there is nothing to tell.
        {
            ScriptedDialogs dialogs;
            w->getTotal();
            QCOMPARE(Fixture::read(path), theirs);
            QVERIFY2(dialogs.ok(), dialogs.failures());
        }
        // An edit here: the window's version is saved, the other version
        // is kept where the manager does not list it, and the user is told.
        ScriptedDialogs dialogs;
        dialogs.message("was changed by another program");
        endASession(w);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(QDir(gHRLFolder).entryList(QDir::Files | QDir::Hidden), QStringList{kName});
        QVERIFY(Fixture::read(path).contains("\n50.00\n"));
        QCOMPARE(Fixture::read(path).count("session@#@"), 3);
        const QStringList others = otherVersions();
        QCOMPARE(others.size(), 1);
        QVERIFY(others.first().startsWith(kName + " (changed elsewhere "));
        QCOMPARE(Fixture::read(otherVersionsFolder() + "/" + others.first()), theirs);
        QVERIFY(dialogs.seen().first().explanation.contains(others.first()));

        // From then on the window saves over its own version silently.
        ScriptedDialogs quiet;
        w->closeWithoutAsking();
        flushDeletes();
        QVERIFY2(quiet.ok(), quiet.failures());
        QCOMPARE(otherVersions().size(), 1);
    }

    // Changed elsewhere, then given a new status here: the window's version
    // goes under the new name, the other version is kept, and the old name
    // is gone.
    void aFileChangedElsewhereAndRenamedByItsStatusIsKept()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString path = projectOnDisk();
        QPointer<SessionWindow> w = openProjectWindow(path);
        const QByteArray theirs = changeElsewhere(path);

        ScriptedDialogs dialogs;
        dialogs.message("was changed by another program");
        w->StatusPopup->setFocus();
        // The down arrow opens the status list; the next status is chosen from it.
        QTest::keyClick(w->StatusPopup, Qt::Key_Down);
        QTest::keyClick(w->StatusPopup->view(), Qt::Key_Down);
        QTest::keyClick(w->StatusPopup->view(), Qt::Key_Return);
        QCOMPARE(w->StatusPopup->currentIndex(), 1);
        QVERIFY(w->close());
        flushDeletes();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        const QString renamed = "1|2024-03-05|Acme|Website|100001";
        QCOMPARE(QDir(gHRLFolder).entryList(QDir::Files | QDir::Hidden), QStringList{renamed});
        const QByteArray ours = Fixture::read(gHRLFolder + "/" + renamed);
        QVERIFY(ours.contains("\n#####\n1\n100001\n$120.00\n"));
        QVERIFY(ours.endsWith("\n50.00\n"));
        const QStringList others = otherVersions();
        QCOMPARE(others.size(), 1);
        QVERIFY(others.first().startsWith(kName + " (changed elsewhere "));
        QCOMPARE(Fixture::read(otherVersionsFolder() + "/" + others.first()), theirs);
    }

    // A save that fails as the window closes (a full disk): the user may
    // close without saving, the file keeping its bytes, or keep the window.
    void aSaveThatFailsOnClosingOffersToCloseWithoutSaving_data()
    {
        QTest::addColumn<bool>("closeWithoutSaving");
        QTest::newRow("close without saving") << true;
        QTest::newRow("keep the window open") << false;
    }
    void aSaveThatFailsOnClosingOffersToCloseWithoutSaving()
    {
        QFETCH(bool, closeWithoutSaving);
        TempHome home;
        home.makeProgramFolders();
        const QString path = projectOnDisk();
        QPointer<SessionWindow> w = openProjectWindow(path);
        w->rateField->setText("80.00");
        SafeFile::Testing::setFault({0});
        ScriptedDialogs dialogs;
        dialogs.confirm("could not be saved", closeWithoutSaving);
        QCOMPARE(w->close(), closeWithoutSaving);
        flushDeletes();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(dialogs.seen().first().explanation.contains("The disk is full"));
        QCOMPARE(dialogs.seen().first().action, QString("Close Without Saving"));
        QCOMPARE(Fixture::read(path), savedBytes());
        QCOMPARE(w.isNull() || !w->isVisible(), closeWithoutSaving);
        QCOMPARE(QDir(gHRLFolder).entryList(QDir::Files | QDir::Hidden), QStringList{kName});
        if (w) {
            SafeFile::Testing::clearFault();
            QVERIFY(w->close());   // the disk has room again: saved and closed
            QVERIFY(Fixture::read(path).endsWith("\n80.00\n"));
        }
    }

    void quitEndsTheProgramThoughASaveFails()
    {
        TempHome home;
        home.makeProgramFolders();
        App app;
        const QString path = projectOnDisk();
        QPointer<SessionWindow> w = openProjectWindow(path);
        w->rateField->setText("80.00");
        SafeFile::Testing::setFault({0});
        ScriptedDialogs dialogs;
        dialogs.confirm("could not be saved", true);
        dialogs.message("could not save its preferences");
        const bool quit = app.quit();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(quit);
        QVERIFY(app.hasQuit());
        flushDeletes();
        QVERIFY(w.isNull() || !w->isVisible());
        QCOMPARE(Fixture::read(path), savedBytes());
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }
};

HL_TEST(SavingFaultsTest)
#include "tst_saving_faults.moc"
