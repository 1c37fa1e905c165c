// How long the manager takes to rebuild its project list from disk, which it
// does every time the window comes back to the front.
//
// For program folders of 1,000, 10,000 and 50,000 project files (a few
// dozen sessions each), round by round in this one process:
//   floor     readdir over the folder and a plain POSIX open/read/close of
//             every file, whole: the least any rebuild must do;
//   rebuild   what an activation does: empties ProjectListBox, then
//             getProjectsList fills it from the same files and sorts it
//             (by date, the common preference; and by amount);
// and prints min/median/max of each and of rebuild / floor. Memory is
// printed with 10,000 and with 50,000 rows in the list.
#include "app/globals.h"
#include "app/list_box.h"
#include "app/single_window.h"
#include "bench_common.h"
#include "manager/manager_window.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QString statusLine(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return QString::fromLatin1(line.mid(int(qstrlen(key)))).simplified();
    return {};
}

void rebuild(managerWindow *w)
{
    w->Event_Activate();
}

}

int main(int argc, char **argv)
{
    Bench::Application bench(argc, argv);

    std::printf("Rebuilding the project list (Release build, offscreen platform)\n");
    QTemporaryDir scratch;
    const QString home = scratch.path();
    struct Size {
        int files;
        int rounds;
    };
    std::map<int, double> medianPerFile;
    for (const Size size : {Size{1000, 15}, Size{10000, 9}, Size{50000, 5}}) {
        const QString folder = home + QStringLiteral("/f%1/Hourloom").arg(size.files);
        Bench::makeProjects(folder, size.files, quint32(size.files));
        Bench::useProgramFolder(folder);
        const QByteArray native = QFile::encodeName(folder);
        managerWindow *w = single<managerWindow>();
        w->show();

        const QString before = statusLine("VmRSS:");
        gSortCol = 1;
        rebuild(w);
        if (w->ProjectListBox->rowCount() != size.files)
            qFatal("wrong number of rows");
        if (size.files >= 10000)
            std::printf("  memory with %d rows: VmRSS %s (before the rows: %s), peak VmHWM %s\n", size.files,
                        qPrintable(statusLine("VmRSS:")), qPrintable(before), qPrintable(statusLine("VmHWM:")));

        Bench::Rounds r;
        long bytes = 0;
        // One round untimed first, so that every timed round finds the same
        // caches warm.
        for (int round = -1; round < size.rounds; ++round) {
            const double floor = Bench::timeMs([&] { bytes = Bench::readFolder(native); });
            gSortCol = 1;
            const double byDate = Bench::timeMs([&] { rebuild(w); });
            gSortCol = 5;
            const double byAmount = Bench::timeMs([&] { rebuild(w); });
            if (round < 0)
                continue;
            r["floor: readdir + open/read/close"].push_back(floor);
            r["rebuild, sorted by date"].push_back(byDate);
            r["rebuild, sorted by amount"].push_back(byAmount);
            r["ratio by date / floor"].push_back(byDate / floor);
            r["ratio by amount / floor"].push_back(byAmount / floor);
        }
        std::printf("\n");
        const std::string title = std::to_string(size.files) + " files, " + std::to_string(bytes / 1024) + " KB, "
            + std::to_string(size.rounds) + " rounds";
        r.print(title.c_str(), "rebuild at most 3x the floor at 10,000 and 50,000 files");
        medianPerFile[size.files] = Bench::statsOf(r["rebuild, sorted by date"]).median / size.files;
        w->close();
        delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("\n  time per file, median, sorted by date: 1,000: %.2f us  10,000: %.2f us  50,000: %.2f us\n",
                medianPerFile[1000] * 1000, medianPerFile[10000] * 1000, medianPerFile[50000] * 1000);
    std::printf("  growth per file from 10,000 to 50,000 files: %.2fx (1.00x is linear)\n",
                medianPerFile[50000] / medianPerFile[10000]);
    return 0;
}
