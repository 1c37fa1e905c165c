// How long the manager takes to rebuild its project list from disk, which it
// does every time the window comes back to the front.
//
// For a program folder of 1,000 and of 10,000 project files (a few dozen
// sessions each), side by side:
//   ReadFloor   lists the folder and reads each file's bytes up to its
//               grand-total line with plain QFile reads: the least any
//               rebuild must do;
//   Rebuild     what an activation does: empties ProjectListBox, then
//               getProjectsList fills it from the same files and sorts it
//               (by date, the common preference);
//   RebuildByAmount  the same with the list sorted by amount.
// First it prints the process's memory with the 10,000 rows in the list; at
// the end, each rebuild's time as a multiple of the floor.
#include "app/globals.h"
#include "app/list_box.h"
#include "app/single_window.h"
#include "manager/manager_window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>

namespace {

const QStringList kClients = {"Acme Ltd", "Beta Corp", "Northwind", "Lee Design", "Globex", "Initech",
                              "Umbrella", "Hooli", "Stark Industries", "Wayne Enterprises"};
const QStringList kWork = {"Logo design", "Meeting with the client", "Wireframes", "Copy edits",
                           "Bug fixes on the checkout page", "Photo retouching", "Invoice questions",
                           "Research", "Layout of the brochure, second round", "Call"};

QString money(qint64 cents)
{
    QString whole = QString::number(cents / 100);
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return QStringLiteral("$") + whole + QLatin1Char('.') + QStringLiteral("%1").arg(cents % 100, 2, 10, QChar('0'));
}

// A project file as the project window saves it: sessions, a flat rate,
// maybe a payment, the status lines, a short history, notes, a link, the rate.
QByteArray projectFile(QRandomGenerator &rng, int status, const QString &number, qint64 *grandCents)
{
    QByteArray out;
    qint64 total = 0;
    const int sessions = 20 + int(rng.bounded(30));
    for (int s = 0; s < sessions; ++s) {
        const int minutes = 15 + int(rng.bounded(300));
        const qint64 cents = qint64(minutes) * 5000 / 60;
        total += cents;
        const QString amount = money(cents);
        out += QStringLiteral("session@#@2024-%1-%2@#@%3:%4@#@50.00@#@%5@#@%6@#@%5@#@\n")
                   .arg(1 + s % 12, 2, 10, QChar('0'))
                   .arg(1 + s % 28, 2, 10, QChar('0'))
                   .arg(minutes / 60, 2, 10, QChar('0'))
                   .arg(minutes % 60, 2, 10, QChar('0'))
                   .arg(amount, kWork.at(int(rng.bounded(kWork.size()))))
                   .toUtf8();
    }
    const qint64 flat = 10000 + qint64(rng.bounded(50000));
    total += flat;
    out += QStringLiteral("flatrate@#@2024-02-01@#@%1@#@Hosting@#@%1@#@\n").arg(money(flat)).toUtf8();
    if (rng.bounded(2)) {
        const qint64 paid = total / 2;
        total -= paid;
        out += QStringLiteral("payment@#@2024-03-01@#@%1@#@Deposit@#@%1@#@\n").arg(money(paid)).toUtf8();
    }
    out += "#####\n" + QByteArray::number(status) + "\n" + number.toUtf8() + "\n" + money(total).toUtf8() + "\n";
    out += "2024-01-05@#@In Progress@#@\n2024-04-12@#@Invoice Sent@#@\n";
    out += "#####\nCall before sending@#@Keep the receipts\nBrief.pdf@#@/home/me/Brief.pdf@#@\n#####\n50.00\n";
    *grandCents = total;
    return out;
}

struct Folder {
    QTemporaryDir dir;
    QString path;
};

// One program folder per size, made once.
Folder &folderOf(int files)
{
    static std::map<int, std::unique_ptr<Folder>> folders;
    auto &slot = folders[files];
    if (slot)
        return *slot;
    slot = std::make_unique<Folder>();
    slot->path = slot->dir.path() + QStringLiteral("/Hourloom");
    QDir().mkpath(slot->path + QStringLiteral("/Data"));
    QRandomGenerator rng(files);
    for (int i = 0; i < files; ++i) {
        const int status = int(rng.bounded(5));
        const QString number = QString::number(100000 + i);
        const QString name = QStringLiteral("%1|20%2-%3-%4|%5|Project %6|%7")
                                 .arg(status)
                                 .arg(18 + int(rng.bounded(7)))
                                 .arg(1 + int(rng.bounded(12)), 2, 10, QChar('0'))
                                 .arg(1 + int(rng.bounded(28)), 2, 10, QChar('0'))
                                 .arg(kClients.at(int(rng.bounded(kClients.size()))))
                                 .arg(i)
                                 .arg(number);
        qint64 cents = 0;
        QFile f(slot->path + QLatin1Char('/') + name);
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write the benchmark's program folder");
        f.write(projectFile(rng, status, number, &cents));
    }
    return *slot;
}

managerWindow *managerOn(const Folder &folder)
{
    gHRLFolder = folder.path;
    gDataFolder = folder.path + QStringLiteral("/Data");
    gCurrency = QStringLiteral("$");
    return single<managerWindow>();
}

// The floor: list the folder, read each file up to its grand-total line.
qint64 readFloor(const QString &folder)
{
    qint64 bytes = 0;
    QDirIterator it(folder, QDir::Files | QDir::NoDotAndDotDot);
    char line[1024];
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        int after = -1;
        for (;;) {
            const qint64 n = f.readLine(line, sizeof line);
            if (n <= 0)
                break;
            bytes += n;
            if (after >= 0 && ++after == 3)
                break;   // the grand total
            if (after < 0 && n >= 5 && qstrncmp(line, "#####", 5) == 0)
                after = 0;
        }
    }
    return bytes;
}

void BM_ReadFloor(benchmark::State &state)
{
    const Folder &folder = folderOf(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(readFloor(folder.path));
    state.counters["files"] = double(state.range(0));
}

void rebuild(benchmark::State &state, int sortCol)
{
    const Folder &folder = folderOf(int(state.range(0)));
    managerWindow *w = managerOn(folder);
    gSortCol = sortCol;
    for (auto _ : state) {
        w->ProjectListBox->deleteAllRows();
        w->getProjectsList();
        benchmark::DoNotOptimize(w->ProjectListBox->rowCount());
    }
    if (w->ProjectListBox->rowCount() != state.range(0))
        state.SkipWithError("wrong number of rows");
    state.counters["files"] = double(state.range(0));
}

void BM_Rebuild(benchmark::State &state) { rebuild(state, 1); }
void BM_RebuildByAmount(benchmark::State &state) { rebuild(state, 5); }

BENCHMARK(BM_ReadFloor)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rebuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RebuildByAmount)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Prints, after the usual table, each rebuild against the floor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                m_times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nRebuild against the floor (real time):\n");
        for (int files : {1000, 10000}) {
            const std::string n = "/" + std::to_string(files);
            const double floor = m_times["BM_ReadFloor" + n];
            if (floor <= 0)
                continue;
            for (const char *name : {"BM_Rebuild", "BM_RebuildByAmount"}) {
                const double t = m_times[name + n];
                if (t > 0)
                    std::printf("  %6d files  %-20s %8.2f ms  floor %8.2f ms  ratio %.2fx\n", files, name, t,
                                floor, t / floor);
            }
        }
        const double small = m_times["BM_Rebuild/1000"], large = m_times["BM_Rebuild/10000"];
        if (small > 0 && large > 0)
            std::printf("  growth from 1,000 to 10,000 files: %.1fx\n", large / small);
    }

private:
    std::map<std::string, double> m_times;
};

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

}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);

    benchmark::Initialize(&argc, argv);
    // The folders are made before anything is timed.
    std::printf("Making the program folders...\n");
    folderOf(1000);
    folderOf(10000);

    // Memory with 10,000 rows in the window's list, measured before the
    // timed runs so that nothing else has grown the heap yet.
    {
        managerWindow *w = managerOn(folderOf(10000));
        const QString before = statusLine("VmRSS:");
        gSortCol = 1;
        w->ProjectListBox->deleteAllRows();
        w->getProjectsList();
        std::printf("Memory: VmRSS %s with the manager's list empty, %s with its %d rows (peak VmHWM %s)\n\n",
                    qPrintable(before), qPrintable(statusLine("VmRSS:")), w->ProjectListBox->rowCount(),
                    qPrintable(statusLine("VmHWM:")));
    }

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (exists<managerWindow>())
        existing<managerWindow>()->close();
    benchmark::Shutdown();
    return 0;
}
