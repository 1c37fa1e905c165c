// The manager's list operations at scale, each beside the plain POSIX calls
// it cannot do without, round by round in this one process:
//   open      opening a project of 5,000 sessions, 200 flat-rate items and
//             200 payments from the project list (load, the saves opening
//             performs, shown and painted), less the same open of a
//             10-session project: the rows' share; beside one read of the
//             file and as many durable writes (write, fsync, rename) as the
//             open made, and beside one read and the four durable writes
//             that opening made before a save of unchanged bytes wrote
//             nothing;
//   delete    deleting 1,000 of 10,000 projects (every tenth row), beside
//             the same 1,000 unlinks plus one rebuild of the list;
//   archive   archiving 1,000 of 10,000 through the File menu command,
//             beside the same 1,000 renames plus one rebuild of the list;
//   ctrl      a Ctrl-click on one more row with 1,000 of 10,000 rows
//             selected, beside the same click with one row selected;
//   clients   creating the manager with 5,000 clients, beside one read of
//             the clients file, and beside creating it with none; and the
//             write of the clients file that ends each edit of one of the
//             5,000 clients, beside one durable write of the same bytes.
// Prints min/median/max of each figure and of each ratio.
#include "app/dialogs.h"
#include "app/globals.h"
#include "app/list_box.h"
#include "app/single_window.h"
#include "bench_common.h"
#include "manager/manager_window.h"
#include "manager/picture_button.h"
#include "project/session_window.h"

#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <sys/inotify.h>

namespace {

QString gArchiveTarget;   // the folder the archive command's folder dialog answers

void answerDialogs()
{
    Dialogs::setAnswerer([](const Dialogs::Request &r) {
        Dialogs::Answer a;
        if (r.kind == Dialogs::Kind::Confirm) {
            a.accepted = true;
        } else if (r.kind == Dialogs::Kind::ChooseFolder) {
            a.accepted = true;
            a.path = gArchiveTarget;
        } else {
            std::printf("    (a dialog came up: %s %s)\n", qPrintable(r.message), qPrintable(r.explanation));
        }
        return a;
    });
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

managerWindow *shownManager()
{
    managerWindow *w = single<managerWindow>();
    w->show();
    settle();
    return w;
}

void closeManager()
{
    if (exists<managerWindow>())
        existing<managerWindow>()->close();
    settle();
}

int rowOf(ListBox *list, const QString &project)
{
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->cell(r, 4) == project)
            return r;
    return -1;
}

// Every tenth row of the list, from the first.
void selectEveryTenth(ListBox *list, int count)
{
    list->clearSelection();
    QItemSelection selection;
    for (int i = 0, r = 0; i < count && r < list->rowCount(); ++i, r += 10)
        selection.select(list->model()->index(r, 0), list->model()->index(r, list->columnCount() - 1));
    list->selectionModel()->select(selection, QItemSelectionModel::Select);
}

// Counts the files put in place in `folder` while `action` runs: the
// durable writes (QSaveFile ends each with a rename, or a link of its
// unnamed file when there was no file under that name).
int renamesInto(const QString &folder, const std::function<void()> &action)
{
    const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return -1;
    inotify_add_watch(fd, QFile::encodeName(folder).constData(), IN_MOVED_TO | IN_CREATE);
    action();
    int count = 0;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0)
            break;
        for (ssize_t at = 0; at < n;) {
            const auto *e = reinterpret_cast<const inotify_event *>(buffer + at);
            // A rename into place, or a file linked straight under a
            // name it still has (a temporary name is gone again).
            const QString name = e->len ? QFile::decodeName(e->name) : QString();
            if (!(e->mask & IN_ISDIR)
                && ((e->mask & IN_MOVED_TO) || QFileInfo::exists(folder + QLatin1Char('/') + name)))
                ++count;
            at += ssize_t(sizeof(inotify_event) + e->len);
        }
    }
    ::close(fd);
    return count;
}

// ---- opening the big project --------------------------------------------------

// The durable writes an open made when every save wrote the file, once
// for each computation of the grand total while loading.
constexpr int kFormerWrites = 4;

void benchOpen(const QString &home)
{
    const QString folder = home + QStringLiteral("/open/Hourloom");
    Bench::useProgramFolder(folder);
    QRandomGenerator rng(7);
    const QString big = QStringLiteral("0|2024-01-01|Acme Ltd|Big|100000");
    const QString small = QStringLiteral("0|2024-01-02|Acme Ltd|Small|100001");
    const QByteArray bigBytes = Bench::projectFile(rng, 0, QStringLiteral("100000"), 5000, 200, 200);
    Bench::writeFile(folder + QLatin1Char('/') + big, bigBytes);
    Bench::writeFile(folder + QLatin1Char('/') + small, Bench::projectFile(rng, 0, QStringLiteral("100001"), 10, 1, 1));
    gSortCol = 4;
    managerWindow *w = shownManager();
    w->Event_Activate();

    const auto open = [w](const char *project) {
        w->ProjectListBox->setSelectedRow(rowOf(w->ProjectListBox, QString::fromLatin1(project)));
        w->ProjectListBox_DoubleClick();
        SessionWindow *s = gFrontWindow.data();
        QCoreApplication::processEvents();
        if (s)
            s->repaint();
        return s;
    };
    const auto closeProject = [](SessionWindow *s) {
        if (s)
            s->closeWithoutAsking();
        settle();
    };

    // How many durable writes an open makes.
    int writes = 0;
    SessionWindow *first = nullptr;
    writes = qMax(0, renamesInto(folder, [&] { first = open("Big"); }));
    closeProject(first);
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + big);
    const QByteArray scratch = QFile::encodeName(folder + QStringLiteral("/Data/scratch"));
    std::vector<char> buffer;

    Bench::Rounds r;
    for (int round = 0; round < 11; ++round) {
        SessionWindow *s = nullptr;
        const double bigMs = Bench::timeMs([&] { s = open("Big"); });
        closeProject(s);
        const double smallMs = Bench::timeMs([&] { s = open("Small"); });
        closeProject(s);
        const auto readAndWrite = [&](int count) {
            return Bench::timeMs([&] {
                const long n = Bench::readAll(path.constData(), buffer);
                for (int i = 0; i < count; ++i)
                    Bench::durableWrite(scratch, QByteArray::fromRawData(buffer.data(), n));
            });
        };
        const double floor = readAndWrite(writes);
        const double formerFloor = readAndWrite(kFormerWrites);
        r["open, 5,000-session project"].push_back(bigMs);
        r["open, 10-session project"].push_back(smallMs);
        r["rows' share (difference)"].push_back(bigMs - smallMs);
        r["floor: read + the open's writes"].push_back(floor);
        r["floor: read + 4 durable writes"].push_back(formerFloor);
        r["ratio share / read + open's writes"].push_back((bigMs - smallMs) / floor);
        r["ratio share / read + 4 writes"].push_back((bigMs - smallMs) / formerFloor);
    }
    std::printf("\n");
    const std::string title = "Opening a project of 5,000 sessions, 200 flat rates, 200 payments ("
        + std::to_string(bigBytes.size() / 1024) + " KB); the open made " + std::to_string(writes)
        + " durable write(s)";
    r.print(title.c_str(), "rows' share at most 5x the floor");
    std::printf("    (\"read + 4 durable writes\" is the floor the bound was set against: a read plus\n"
                "     the four durable writes opening performed before a save of unchanged bytes\n"
                "     wrote nothing; the open makes %d now, so the first floor is the present one)\n",
                writes);
    closeManager();
}

// ---- deleting, archiving, Ctrl-click on 10,000 rows --------------------------------

struct BigFolder {
    QString folder;
    QStringList names;
    QHash<QString, QByteArray> bytes;   // the content of every file, to put deleted ones back
};

BigFolder makeBigFolder(const QString &home)
{
    BigFolder f;
    f.folder = home + QStringLiteral("/big/Hourloom");
    f.names = Bench::makeProjects(f.folder, 10000, 10000);
    for (const QString &name : f.names) {
        QFile file(f.folder + QLatin1Char('/') + name);
        if (file.open(QIODevice::ReadOnly))
            f.bytes.insert(name, file.readAll());
    }
    return f;
}

// The names of the selected rows' files.
QStringList selectedNames(ListBox *list)
{
    QStringList names;
    for (const int r : list->selectedRows())
        names << list->cell(r, 6) + QLatin1Char('|') + list->cell(r, 1) + QLatin1Char('|') + list->cell(r, 3)
                + QLatin1Char('|') + list->cell(r, 4) + QLatin1Char('|') + list->cell(r, 2);
    return names;
}

void benchDelete(const BigFolder &f)
{
    Bench::useProgramFolder(f.folder);
    gSortCol = 1;
    managerWindow *w = shownManager();
    ListBox *list = w->ProjectListBox;
    Bench::Rounds r;
    for (int round = 0; round < 7; ++round) {
        w->Event_Activate();
        selectEveryTenth(list, 1000);
        const QStringList names = selectedNames(list);
        std::vector<QByteArray> paths;
        for (const QString &n : names)
            paths.push_back(QFile::encodeName(f.folder + QLatin1Char('/') + n));
        const double unlinks = Bench::timeMs([&] {
            for (const QByteArray &p : paths)
                ::unlink(p.constData());
        });
        for (const QString &n : names)
            Bench::writeFile(f.folder + QLatin1Char('/') + n, f.bytes.value(n));
        const double rebuild = Bench::timeMs([&] { w->Event_Activate(); });
        selectEveryTenth(list, 1000);
        // The delete button, clicked; the question answered with Delete.
        const double del = Bench::timeMs([&] {
            QTest::mouseClick(w->DeleteProjectCanvas, Qt::LeftButton, {}, w->DeleteProjectCanvas->rect().center());
        });
        if (list->rowCount() != 9000)
            qFatal("the delete left %d rows", list->rowCount());
        for (const QString &n : names)
            Bench::writeFile(f.folder + QLatin1Char('/') + n, f.bytes.value(n));
        r["delete 1,000 of 10,000"].push_back(del);
        r["floor: 1,000 unlinks"].push_back(unlinks);
        r["one rebuild of the list"].push_back(rebuild);
        r["ratio delete / (unlinks + rebuild)"].push_back(del / (unlinks + rebuild));
    }
    std::printf("\n");
    r.print("Deleting 1,000 of 10,000 projects (every tenth row)", "delete at most the unlinks plus one rebuild");
    closeManager();
}

void benchArchive(const BigFolder &f, const QString &home)
{
    Bench::useProgramFolder(f.folder);
    gArchiveTarget = home + QStringLiteral("/archive");
    QDir().mkpath(gArchiveTarget);
    gSortCol = 1;
    managerWindow *w = shownManager();
    ListBox *list = w->ProjectListBox;
    Bench::Rounds r;
    double spent = 0;
    for (int round = 0; round < 7 && spent < 30000; ++round) {
        w->Event_Activate();
        selectEveryTenth(list, 1000);
        const QStringList names = selectedNames(list);
        std::vector<std::pair<QByteArray, QByteArray>> moves;
        for (const QString &n : names)
            moves.push_back({QFile::encodeName(f.folder + QLatin1Char('/') + n),
                             QFile::encodeName(gArchiveTarget + QLatin1Char('/') + n)});
        const double renames = Bench::timeMs([&] {
            for (const auto &[from, to] : moves)
                ::rename(from.constData(), to.constData());
        });
        for (const auto &[from, to] : moves)
            ::rename(to.constData(), from.constData());
        const double rebuild = Bench::timeMs([&] { w->Event_Activate(); });
        selectEveryTenth(list, 1000);
        const double archive = Bench::timeMs([&] { w->_FileArchiveProjects_Action(); });
        spent += archive;
        if (list->rowCount() != 9000)
            qFatal("the archive left %d rows", list->rowCount());
        for (const auto &[from, to] : moves)
            ::rename(to.constData(), from.constData());
        r["archive 1,000 of 10,000"].push_back(archive);
        r["floor: 1,000 renames"].push_back(renames);
        r["one rebuild of the list"].push_back(rebuild);
        r["ratio archive / (renames + rebuild)"].push_back(archive / (renames + rebuild));
    }
    std::printf("\n");
    r.print("Archiving 1,000 of 10,000 projects (every tenth row; rounds stop after 30 s)",
            "archive at most the renames plus one rebuild");
    closeManager();
}

void benchCtrlClick(const BigFolder &f)
{
    Bench::useProgramFolder(f.folder);
    gSortCol = 1;
    managerWindow *w = shownManager();
    ListBox *list = w->ProjectListBox;
    w->Event_Activate();
    settle();
    // A row on screen that is not a tenth row.
    const QRect cell = list->visualRect(list->model()->index(3, 1));
    const auto ctrlClick = [&] {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
    };
    Bench::Rounds r;
    for (int round = 0; round < 15; ++round) {
        selectEveryTenth(list, 1);
        const double one = Bench::timeMs(ctrlClick);
        selectEveryTenth(list, 1000);
        const double many = Bench::timeMs(ctrlClick);
        if (list->selectedRowCount() != 1001)
            qFatal("the click left %d rows selected", list->selectedRowCount());
        r["Ctrl-click, 1,000 selected"].push_back(many);
        r["Ctrl-click, 1 selected"].push_back(one);
        r["ratio 1,000 selected / 1 selected"].push_back(many / one);
    }
    std::printf("\n");
    r.print("Ctrl-click on one more row of 10,000", "no more than linear in the rows selected");
    closeManager();
}

// ---- the manager with 5,000 clients ---------------------------------------------

void benchClients(const QString &home)
{
    const QString many = home + QStringLiteral("/clients/Hourloom");
    const QString none = home + QStringLiteral("/noclients/Hourloom");
    Bench::useProgramFolder(none);
    Bench::useProgramFolder(many);
    QByteArray clients;
    for (int i = 0; i < 5000; ++i)
        clients += QStringLiteral("%1 %2@#@Kim@#@Lee %2@#@kim%2@example.com@#@555-01%3@#@%2 Long Road, Springfield@#@"
                                  "Pays on time@#@\n")
                       .arg(Bench::clients().at(i % Bench::clients().size()))
                       .arg(i)
                       .arg(i % 100, 2, 10, QChar('0'))
                       .toUtf8();
    Bench::writeFile(gDataFolder + QStringLiteral("/Clients"), clients);
    const QByteArray path = QFile::encodeName(gDataFolder + QStringLiteral("/Clients"));
    std::vector<char> buffer;
    const auto create = [](const QString &folder) {
        Bench::useProgramFolder(folder);
        managerWindow *w = nullptr;
        const double ms = Bench::timeMs([&] { w = single<managerWindow>(); });
        if (folder.contains(QLatin1String("/clients/")) && w->clientListbox->rowCount() != 5000)
            qFatal("the manager has %d clients", w->clientListbox->rowCount());
        closeManager();
        return ms;
    };
    Bench::Rounds r;
    for (int round = 0; round < 11; ++round) {
        const double read = Bench::timeMs([&] { Bench::readAll(path.constData(), buffer); });
        const double withClients = create(many);
        const double withNone = create(none);
        r["manager with 5,000 clients"].push_back(withClients);
        r["manager with no clients"].push_back(withNone);
        r["floor: read of the clients file"].push_back(read);
        r["ratio 5,000 clients / read"].push_back(withClients / read);
        r["ratio clients' share / read"].push_back((withClients - withNone) / read);
    }
    std::printf("\n");
    const std::string title =
        "Creating the manager with 5,000 clients (" + std::to_string(clients.size() / 1024) + " KB)";
    r.print(title.c_str(), "the clients' share linear in the clients, a small multiple of the read");

    // Each finished edit writes the whole file: a cell of one client is
    // changed and its editor closed, which writes the clients file.
    Bench::useProgramFolder(many);
    managerWindow *w = shownManager();
    w->TabPanel1->setCurrentIndex(1);
    settle();
    const QByteArray floorPath = QFile::encodeName(home + QStringLiteral("/clients/floor"));
    Bench::Rounds e;
    for (int round = 0; round < 21; ++round) {
        const double floor = Bench::timeMs([&] { Bench::durableWrite(floorPath, clients); });
        const double edit = Bench::timeMs([&] {
            w->clientListbox->editCell(2500, 1);
            QLineEdit *editor = w->clientListbox->activeCellEditor();
            if (!editor)
                qFatal("no cell editor");
            editor->setText(QStringLiteral("Kim %1").arg(round));
            QTest::keyClick(editor, Qt::Key_Return);
        });
        QFile written(QFile::decodeName(path));
        if (!written.open(QIODevice::ReadOnly)
            || !written.readAll().contains(QStringLiteral("@#@Kim %1@#@").arg(round).toUtf8()))
            qFatal("the edit did not reach the clients file");
        e["edit of one of 5,000 clients, with its write"].push_back(edit);
        e["floor: one durable write of the file"].push_back(floor);
        e["ratio edit / durable write"].push_back(edit / floor);
    }
    std::printf("\n");
    e.print("Ending an edit of one of 5,000 clients", "within a small multiple of one durable write");
    closeManager();
}

}

int main(int argc, char **argv)
{
    Bench::Application bench(argc, argv);
    answerDialogs();
    QTemporaryDir scratch;
    const QString home = scratch.path();
    const QStringList only = bench.app.arguments().mid(1);
    const auto wanted = [&only](const char *name) { return only.isEmpty() || only.contains(QLatin1String(name)); };

    std::printf("The manager's list operations (Release build, offscreen platform)\n");
    if (wanted("open"))
        benchOpen(home);
    if (wanted("clients"))
        benchClients(home);
    if (wanted("delete") || wanted("archive") || wanted("ctrl")) {
        const BigFolder big = makeBigFolder(home);
        if (wanted("ctrl"))
            benchCtrlClick(big);
        if (wanted("delete"))
            benchDelete(big);
        if (wanted("archive"))
            benchArchive(big, home);
    }
    Dialogs::setAnswerer({});
    return 0;
}
