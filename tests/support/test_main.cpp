#include "support/test_main.h"

#include "app/dialogs.h"
#include "app/ticks.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

namespace {
struct Entry {
    const char *name;
    std::function<QObject *()> make;
};
std::vector<Entry> &entries()
{
    static std::vector<Entry> e;
    return e;
}
}

int TestRegistry::add(const char *name, std::function<QObject *()> make)
{
    entries().push_back({name, std::move(make)});
    return int(entries().size());
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing a test does may reach the real home folder: the whole run gets a
    // scratch home, and each test gets its own inside it (TempHome).
    QTemporaryDir scratch;
    qputenv("HOME", scratch.path().toUtf8());
    qputenv("XDG_DATA_HOME", (scratch.path() + "/.local/share").toUtf8());
    qputenv("XDG_CONFIG_HOME", (scratch.path() + "/.config").toUtf8());
    qputenv("XDG_CACHE_HOME", (scratch.path() + "/.cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", scratch.path().toUtf8());
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    Ticks::useManualClock(true);
    // A dialog that no script answers must never block a headless run: it is
    // answered with cancel and reported, so the test that caused it shows up.
    Dialogs::setAnswerer([](const Dialogs::Request &r) {
        qWarning("unscripted dialog answered with cancel: \"%s\"", qPrintable(r.message + r.title));
        return Dialogs::Answer{};
    });

    // Arguments after the program name: optional test class name first
    // ("tst_app ListFileTest -v2"), the rest go to QTest.
    QStringList args = app.arguments();
    QString only;
    if (args.size() > 1 && !args.at(1).startsWith('-')) {
        only = args.at(1);
        args.removeAt(1);
    }
    int failed = 0;
    int run = 0;
    for (const Entry &e : entries()) {
        if (!only.isEmpty() && only != QLatin1String(e.name))
            continue;
        std::unique_ptr<QObject> test(e.make());
        failed += QTest::qExec(test.get(), args) != 0 ? 1 : 0;
        ++run;
    }
    // A class asked for by a name this executable does not have is a
    // failure, not an empty pass.
    if (run == 0) {
        qCritical("no test class named \"%s\" in %s", qPrintable(only), qPrintable(args.value(0)));
        return 2;
    }
    return failed == 0 ? 0 : 1;
}
