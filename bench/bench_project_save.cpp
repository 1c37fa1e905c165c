// What saving a large project costs, now that every save is written whole,
// synced to the disk and renamed into place, and a save whose bytes equal
// the file's writes nothing.
//
// For a project of 20,000 sessions, round by round in one process:
//   Save       saveProjectFile with content that differs from the file's;
//   WriteFloor the same bytes with plain POSIX calls: open a new file,
//              write, fsync, close, rename over the old one;
//   Same       saveProjectFile with the content the file already holds
//              (what the second save of every edit, and every total that
//              did not change, now costs);
//   ReadFloor  a plain POSIX read of the same file;
//   Window     the "Save Session" of the Edit Session dialog on a project
//              window holding those 20,000 sessions, a new rate each round
//              (the row, the totals and the one save of the action);
//   WindowFloor the bytes that save wrote, with the same plain POSIX calls;
//   WindowSave the window's save alone (saveProject after a new rate),
//              against SaveFloor, the same for the bytes it wrote.
// Prints min/median/max of each in milliseconds and of the ratios.
#include "app/list_box.h"
#include "bench/bench_common.h"
#include "ledger/project_file.h"
#include "project/edit_session_window.h"
#include "project/session_window.h"

#include <QByteArray>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray bigProject(int sessions, char variant)
{
    ProjectData p;
    for (int s = 0; s < sessions; ++s)
        p.sessions << QStringList{
            "2024-03-05", "01:30", "50.00", "$75.00", QStringLiteral("Session %1, layout of the brochure").arg(s),
            "$75.00"};
    p.number = "100001";
    p.grandTotal = "$1,500,000.00";
    p.rate = QStringLiteral("50.0%1").arg(variant);
    return serializeProject(p);
}

double ms(QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

void writeFloor(const QByteArray &folder, const QByteArray &bytes)
{
    const QByteArray temp = folder + "/.floor.tmp";
    const QByteArray target = folder + "/floor";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, bytes.constData(), size_t(bytes.size())) != bytes.size() || ::fsync(fd) != 0)
        std::perror("floor write");
    ::close(fd);
    if (::rename(temp.constData(), target.constData()) != 0)
        std::perror("floor rename");
}

qint64 readFloor(const QByteArray &path)
{
    QByteArray buffer(4 << 20, Qt::Uninitialized);
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    qint64 total = 0;
    for (ssize_t n; (n = ::read(fd, buffer.data(), size_t(buffer.size()))) > 0;)
        total += n;
    ::close(fd);
    return total;
}

struct Stats {
    double min, median, max;
};

Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

void print(const char *name, const std::vector<double> &v, const char *unit)
{
    const Stats s = stats(v);
    std::printf("%-22s min %9.3f  median %9.3f  max %9.3f %s\n", name, s.min, s.median, s.max, unit);
}

}

// The Edit Session save of a window over a project of `sessions` sessions,
// against a plain durable write of the bytes it wrote, round by round.
static void windowSave(const QString &folder, int sessions, int rounds)
{
    gHRLFolder = folder + QStringLiteral("/Hourloom");
    gDataFolder = gHRLFolder + QStringLiteral("/Data");
    QDir().mkpath(gDataFolder);
    gManagerOpen = false;
    const QString name = QStringLiteral("0|2024-03-05|Acme|Website|100001");
    const QString path = QDir(gHRLFolder).filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bigProject(sessions, '0')) < 0)
        std::perror("project file");
    file.close();

    auto *w = new SessionWindow;
    w->setTitle(QStringLiteral("Website"));
    w->StatusPopup->setCurrentIndex(0);
    w->startDateField->setText(QStringLiteral("2024-03-05"));
    w->clientNameLabel->setText(QStringLiteral("Acme"));
    w->myFile = path;
    gProjectOpening = true;
    w->loadProject(path);
    gProjectOpening = false;
    w->show();
    QCoreApplication::processEvents();

    const QByteArray nativeFolder = QFile::encodeName(gHRLFolder);
    std::vector<double> window, floor, ratio, saveOnly, saveFloor, saveRatio;
    for (int round = 0; round < rounds; ++round) {
        w->sessionBox->setSelectedRow(round % 7);
        EditSessionWindow1 *d = EditSessionWindow1::openFor(w);
        d->rateField->setText(QStringLiteral("%1.00").arg(40 + round % 2 * 20));
        QElapsedTimer t;
        t.start();
        d->SaveButton_Action();
        window.push_back(ms(t));
        QCoreApplication::processEvents();
        QFile written(path);
        written.open(QIODevice::ReadOnly);
        const QByteArray bytes = written.readAll();
        t.start();
        writeFloor(nativeFolder, bytes);
        floor.push_back(ms(t));
        ratio.push_back(window.back() / floor.back());

        // The window's save alone, after a change of the project's rate.
        w->rateField->setText(QStringLiteral("%1.50").arg(40 + round));
        t.start();
        w->saveProject();
        saveOnly.push_back(ms(t));
        written.close();
        written.open(QIODevice::ReadOnly);
        const QByteArray saved = written.readAll();
        t.start();
        writeFloor(nativeFolder, saved);
        saveFloor.push_back(ms(t));
        saveRatio.push_back(saveOnly.back() / saveFloor.back());
    }
    std::printf("Edit Session save, %d sessions, %d rounds\n", sessions, rounds);
    print("Window", window, "ms");
    print("WindowFloor", floor, "ms");
    print("Window / WindowFloor", ratio, "");
    std::printf("The window's save alone (saveProject after a new rate)\n");
    print("WindowSave", saveOnly, "ms");
    print("SaveFloor", saveFloor, "ms");
    print("WindowSave / SaveFloor", saveRatio, "");
    w->closeWithoutAsking();
    QCoreApplication::processEvents();
}

int main(int argc, char **argv)
{
    Bench::Application application(argc, argv);
    QTemporaryDir dir;
    const QString folder = dir.path();
    const QString name = QStringLiteral("0|2024-03-05|Acme|Website|100001");
    const QString path = QDir(folder).filePath(name);
    const QByteArray a = bigProject(20000, '0');
    const QByteArray b = bigProject(20000, '1');
    std::printf("project of 20,000 sessions: %lld bytes, in %s\n", static_cast<long long>(a.size()),
                qPrintable(folder));
    saveProjectFile(folder, name, a, path);

    constexpr int kRounds = 21;
    std::vector<double> save, writeF, same, readF, saveRatio, sameRatio;
    const QByteArray nativeFolder = QFile::encodeName(folder);
    const QByteArray nativePath = QFile::encodeName(path);
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer t;
        t.start();
        const SaveResult r = saveProjectFile(folder, name, round % 2 ? a : b, path);
        save.push_back(ms(t));
        if (r.outcome != SaveResult::Saved)
            std::printf("unexpected outcome %d: %s\n", int(r.outcome), qPrintable(r.error));

        t.start();
        writeFloor(nativeFolder, round % 2 ? a : b);
        writeF.push_back(ms(t));

        t.start();
        const SaveResult unchanged = saveProjectFile(folder, name, round % 2 ? a : b, path);
        same.push_back(ms(t));
        if (unchanged.outcome != SaveResult::Unchanged)
            std::printf("unexpected outcome %d\n", int(unchanged.outcome));

        t.start();
        if (readFloor(nativePath) != a.size())
            std::printf("short read\n");
        readF.push_back(ms(t));

        saveRatio.push_back(save.back() / writeF.back());
        sameRatio.push_back(same.back() / readF.back());
    }
    std::printf("%d rounds\n", kRounds);
    print("Save", save, "ms");
    print("WriteFloor", writeF, "ms");
    print("Save / WriteFloor", saveRatio, "");
    print("Same", same, "ms");
    print("ReadFloor", readF, "ms");
    print("Same / ReadFloor", sameRatio, "");
    std::vector<double> skipGain;
    for (int i = 0; i < kRounds; ++i)
        skipGain.push_back(same[i] / save[i]);
    print("Same / Save", skipGain, "");

    QTemporaryDir windowDir;
    windowSave(windowDir.path(), 20000, kRounds);
    return 0;
}
