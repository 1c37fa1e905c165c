#pragma once
// Shared by the benchmarks: generated program folders, the plain POSIX
// floors, and rounds that time the floor and the program's operation one
// after the other, in the same process, printing min/median/max of each and
// of their ratio.
#include "app/globals.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Bench {

// The offscreen platform's notes about what it cannot do (raise, size
// hints) would fill the output; everything else still shows.
inline void quietPlatform()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
        if (text.startsWith(QLatin1String("This plugin does not support")))
            return;
        if (previous)
            previous(type, context, text);
    });
}

// The application a benchmark runs in: on the offscreen platform unless
// told otherwise, staying up while no window is open, quiet about what the
// platform cannot do.
class Application {
    static int &offscreen(int &argc)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }

public:
    Application(int &argc, char **argv) : app(offscreen(argc), argv)
    {
        app.setQuitOnLastWindowClosed(false);
        quietPlatform();
    }
    QApplication app;
};

inline double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

inline double timeMs(const std::function<void()> &f)
{
    const double start = nowMs();
    f();
    return nowMs() - start;
}

// ---- figures ------------------------------------------------------------------

struct Stats {
    double min = 0, median = 0, max = 0;
};

inline Stats statsOf(std::vector<double> v)
{
    Stats s;
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    s.min = v.front();
    s.max = v.back();
    const size_t n = v.size();
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    return s;
}

inline void printStats(const char *label, const std::vector<double> &v, const char *unit = "ms")
{
    const Stats s = statsOf(v);
    std::printf("    %-38s min %9.3f  median %9.3f  max %9.3f %s\n", label, s.min, s.median, s.max, unit);
}

// One measured quantity per name, one value per round.
struct Rounds {
    std::vector<std::string> names;
    std::vector<std::vector<double>> values;
    std::vector<double> &operator[](const std::string &name)
    {
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return values[i];
        names.push_back(name);
        values.emplace_back();
        return values.back();
    }
    void print(const char *title, const char *bound = nullptr) const
    {
        std::printf("  %s\n", title);
        for (size_t i = 0; i < names.size(); ++i)
            printStats(names[i].c_str(), values[i], names[i].rfind("ratio", 0) == 0 ? "x" : "ms");
        if (bound)
            std::printf("    bound: %s\n", bound);
        std::fflush(stdout);
    }
};

// ---- files --------------------------------------------------------------------

inline const QStringList &clients()
{
    static const QStringList c = {"Acme Ltd", "Beta Corp", "Northwind", "Lee Design",       "Globex",
                                  "Initech",  "Umbrella",  "Hooli",     "Stark Industries", "Wayne Enterprises"};
    return c;
}

inline QString money(qint64 cents)
{
    QString whole = QString::number(cents / 100);
    for (int i = int(whole.size()) - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    return QStringLiteral("$") + whole + QLatin1Char('.') + QStringLiteral("%1").arg(cents % 100, 2, 10, QChar('0'));
}

// A project file as the project window saves it: `sessions` sessions,
// `flatRates` flat rates, `payments` payments, the status lines, a short
// history, notes, a link, the rate.
inline QByteArray projectFile(QRandomGenerator &rng, int status, const QString &number, int sessions, int flatRates,
                              int payments)
{
    static const QStringList work = {"Logo design",
                                     "Meeting with the client",
                                     "Wireframes",
                                     "Copy edits",
                                     "Bug fixes on the checkout page",
                                     "Photo retouching",
                                     "Invoice questions",
                                     "Research",
                                     "Layout of the brochure, second round",
                                     "Call"};
    QByteArray out;
    qint64 total = 0;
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
                   .arg(amount, work.at(int(rng.bounded(work.size()))))
                   .toUtf8();
    }
    for (int f = 0; f < flatRates; ++f) {
        const qint64 flat = 10000 + qint64(rng.bounded(50000));
        total += flat;
        out += QStringLiteral("flatrate@#@2024-02-%1@#@%2@#@Hosting@#@%2@#@\n")
                   .arg(1 + f % 28, 2, 10, QChar('0'))
                   .arg(money(flat))
                   .toUtf8();
    }
    for (int p = 0; p < payments; ++p) {
        const qint64 paid = qMin<qint64>(total / 2, 5000 + qint64(rng.bounded(20000)));
        total -= paid;
        out += QStringLiteral("payment@#@2024-03-%1@#@%2@#@Deposit@#@%2@#@\n")
                   .arg(1 + p % 28, 2, 10, QChar('0'))
                   .arg(money(paid))
                   .toUtf8();
    }
    out += "#####\n" + QByteArray::number(status) + "\n" + number.toUtf8() + "\n" + money(total).toUtf8() + "\n";
    out += "2024-01-05@#@In Progress@#@\n2024-04-12@#@Invoice Sent@#@\n";
    out += "#####\nCall before sending@#@Keep the receipts\nBrief.pdf@#@/home/me/Brief.pdf@#@\n#####\n50.00\n";
    return out;
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Fills `folder` with `files` project files of a few dozen sessions each;
// returns their names.
inline QStringList makeProjects(const QString &folder, int files, quint32 seed)
{
    QDir().mkpath(folder);
    QRandomGenerator rng(seed);
    QStringList names;
    names.reserve(files);
    for (int i = 0; i < files; ++i) {
        const int status = int(rng.bounded(5));
        const QString number = QString::number(100000 + i);
        const QString name = QStringLiteral("%1|20%2-%3-%4|%5|Project %6|%7")
                                 .arg(status)
                                 .arg(18 + int(rng.bounded(7)))
                                 .arg(1 + int(rng.bounded(12)), 2, 10, QChar('0'))
                                 .arg(1 + int(rng.bounded(28)), 2, 10, QChar('0'))
                                 .arg(clients().at(int(rng.bounded(clients().size()))))
                                 .arg(i)
                                 .arg(number);
        if (!writeFile(folder + QLatin1Char('/') + name,
                       projectFile(rng, status, number, 20 + int(rng.bounded(30)), 1, int(rng.bounded(2)))))
            qFatal("cannot write the benchmark's program folder");
        names << name;
    }
    return names;
}

// Points the program at `folder` as its program folder.
inline void useProgramFolder(const QString &folder)
{
    gHRLFolder = folder;
    gDataFolder = folder + QStringLiteral("/Data");
    QDir().mkpath(gDataFolder);
    gCurrency = QStringLiteral("$");
}

// ---- the floors: plain POSIX calls ---------------------------------------------

// Reads the whole file at `path` into `buffer`; the bytes read.
inline long readAll(const char *path, std::vector<char> &buffer)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    long total = 0;
    for (;;) {
        if (buffer.size() < size_t(total) + 65536)
            buffer.resize(size_t(total) + 65536);
        const ssize_t n = ::read(fd, buffer.data() + total, buffer.size() - size_t(total));
        if (n <= 0)
            break;
        total += n;
    }
    ::close(fd);
    return total;
}

// Lists the folder (readdir) and reads every visible file whole: the least
// a rebuild of the project list must do.
inline long readFolder(const QByteArray &folder)
{
    static std::vector<char> buffer;
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return 0;
    long bytes = 0;
    std::string path = folder.toStdString() + '/';
    const size_t base = path.size();
    while (const dirent *e = ::readdir(dir)) {
        if (e->d_name[0] == '.' || e->d_type == DT_DIR)
            continue;
        path.resize(base);
        path += e->d_name;
        bytes += readAll(path.c_str(), buffer);
    }
    ::closedir(dir);
    return bytes;
}

// A durable write: write to a new file, flush it to disk, rename it over
// `path`.
inline void durableWrite(const QByteArray &path, const QByteArray &bytes)
{
    const QByteArray temp = path + ".new";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (::write(fd, bytes.constData(), size_t(bytes.size())) != ssize_t(bytes.size()))
        std::perror("write");
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.constData(), path.constData());
}

}
