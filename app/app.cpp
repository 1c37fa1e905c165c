#include "app/app.h"

#include "app/about_window.h"
#include "app/data_location.h"
#include "app/dialogs.h"
#include "app/folders.h"
#include "app/globals.h"
#include "app/leftover_copies.h"
#include "app/list_file.h"
#include "app/main_menu_bar.h"
#include "app/prefs_file.h"
#include "app/product.h"
#include "app/single_instance.h"
#include "app/single_window.h"
#include "app/splash_window.h"
#include "app/versioned_file.h"
#include "ledger/project_file.h"
#include "manager/manager_window.h"
#include "preferences/prefs_window.h"
#include "project/session_window.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QUrl>

namespace {
App *s_instance = nullptr;
bool s_quitting = false;

const char *kAppItems[] = {"Preferences", "About", "WindowManagerWindow", "UserGuide"};

// Windows a user sees and closes: not menus, tool tips or the desktop.
bool isUserWindow(const QWidget *w)
{
    if (!w->isWindow())
        return false;
    const Qt::WindowType t = w->windowType();
    return t != Qt::Popup && t != Qt::ToolTip && t != Qt::Desktop && t != Qt::SplashScreen;
}

void bringForward(QWidget *w)
{
    w->show();
    w->raise();
    w->activateWindow();
}

managerWindow *showManager()
{
    managerWindow *manager = single<managerWindow>();
    MainMenuBar::create(manager);
    bringForward(manager);
    return manager;
}
}

App::App()
{
    s_instance = this;
    s_quitting = false;
    MainMenuBar::setQuitAction([this] { quit(); });
    _ApplicationAddMenuHandlers();
}

App::~App()
{
    for (const char *name : kAppItems)
        MainMenuBar::removeAppHandler(QLatin1String(name));
    MainMenuBar::setQuitAction({});
    if (m_holdsLock)
        Folders::unlockDataFolder();
    if (s_instance == this)
        s_instance = nullptr;
    s_quitting = false;
}

App *App::instance()
{
    return s_instance;
}

bool App::isQuitting()
{
    return s_quitting;
}

void App::_ApplicationAddMenuHandlers()
{
    MainMenuBar::addAppHandler(QStringLiteral("Preferences"), [this] { return _Preferences_Action(); });
    MainMenuBar::addAppHandler(QStringLiteral("About"), [this] { return _About_Action(); });
    MainMenuBar::addAppHandler(QStringLiteral("WindowManagerWindow"), [this] { return _WindowManagerWindow_Action(); });
    MainMenuBar::addAppHandler(QStringLiteral("UserGuide"), [this] { return _UserGuide_Action(); });
}

void App::cleanUpAfterCrash(const QString &programFolder, const QString &dataFolder)
{
    // A version another computer saved under a renamed project's previous
    // name is kept, and the user told.
    QString otherVersion;
    finishInterruptedRename(
        programFolder, dataFolder.isEmpty() ? QString() : QDir(dataFolder).filePath("Other versions"), &otherVersion);
    if (!otherVersion.isEmpty()) {
        qWarning("Hourloom: a version saved under a renamed project's previous name was kept as %s",
                 qPrintable(otherVersion));
        Dialogs::warning(nullptr, QStringLiteral("A project's file was changed on another computer."),
                         QStringLiteral("Hourloom was cut off while it gave the project a new name, and another "
                                        "program or computer had saved it under its previous name. That version "
                                        "was kept as \u201C%1\u201D.")
                             .arg(QDir::toNativeSeparators(otherVersion)));
    }
    Folders::cleanUpAfterCrash(programFolder, dataFolder);
}

bool App::Event_Open()
{
    // 1-3: the root folder, the program folder and the data folder. A
    // switch cut off with a whole program folder in each root is finished
    // first, or the user told which one is used.
    const LeftoverCopies::TwoFolders pair = LeftoverCopies::settleTwoFolders(
        Folders::applicationSupport(), Folders::child(Folders::home(), QLatin1String(DataLocation::kDropboxFolder)),
        DataLocation::chooseRoot());
    if (const QString told = LeftoverCopies::twoFoldersMessage(pair); !told.isEmpty()) {
        qWarning("Hourloom: two program folders: %s and %s", qPrintable(pair.inUse), qPrintable(pair.other));
        Dialogs::warning(nullptr, QStringLiteral("Hourloom found its data folder in two places."), told);
    }
    if (!DataLocation::setUp()) {
        const QString where = gDataFolder.isEmpty() ? gHRLFolder : gDataFolder;
        qCritical("Hourloom: cannot create the data folder %s", qPrintable(where));
        Dialogs::warning(nullptr, QStringLiteral("Hourloom cannot create its data folder."),
                         QStringLiteral("%1\nHourloom will quit now.").arg(where));
        m_exitStatus = 1;
        m_quit = true;
        return false;
    }

    // One copy of the program per data folder: a second start changes
    // nothing and ends. The folder's name in the socket namespace is taken
    // first: it holds even where the lock file cannot be made.
    auto *listener = new SingleInstance::Listener(
        gDataFolder, [this] { comeForward(); }, this);
    const auto alreadyRunning = [this, listener] {
        delete listener;   // never answer our own question
        // The running copy comes to the front; where it cannot be reached
        // the user is told.
        if (!SingleInstance::askRunningCopyToComeForward(gDataFolder)) {
            qWarning("Hourloom: already running on %s", qPrintable(gDataFolder));
            Dialogs::message(nullptr, QStringLiteral("Hourloom is already running."));
        }
        m_exitStatus = 0;
        m_quit = true;
        return false;
    };
    if (listener->claim() == SingleInstance::Listener::Claim::InUse)
        return alreadyRunning();
    QString lockProblem;
    switch (Folders::lockDataFolder(gDataFolder, &lockProblem)) {
    case Folders::LockResult::HeldElsewhere:
        return alreadyRunning();
    case Folders::LockResult::Failed:
        if (!listener->isListening()) {
            // Neither lock holds: another copy could start beside this one.
            delete listener;
            qCritical("Hourloom: cannot lock %s: %s", qPrintable(gDataFolder), qPrintable(lockProblem));
            Dialogs::warning(nullptr, QStringLiteral("Hourloom cannot make sure that it runs only once."),
                             QStringLiteral("%1\n%2\nNothing has been changed. Hourloom will quit now.")
                                 .arg(gDataFolder, lockProblem));
            m_exitStatus = 1;
            m_quit = true;
            return false;
        }
        // The socket's name holds the folder; nothing can be saved in it
        // either, and the windows say so when they try.
        qWarning("Hourloom: cannot lock %s: %s", qPrintable(gDataFolder), qPrintable(lockProblem));
        break;
    case Folders::LockResult::Taken:
        m_holdsLock = true;
        break;
    }
    cleanUpAfterCrash(gHRLFolder, gDataFolder);

    // 4: the preferences. A file that is there but cannot be read ends the
    // run before any window exists, and nothing is written.
    gOpenPrefs();
    if (gQuiting) {
        const QString path = Prefs::filePath();
        const QString reason = Prefs::lastError();
        qCritical("Hourloom: cannot read the preferences file %s: %s", qPrintable(path), qPrintable(reason));
        Dialogs::warning(nullptr, QStringLiteral("Hourloom cannot read its preferences file."),
                         QStringLiteral("%1\n%2\nNothing has been changed. Hourloom will quit now.").arg(path, reason));
        m_exitStatus = 1;
        m_quit = true;
        return false;
    }

    tidyAfterCutOffMoves();

    // 5: the manager window, hidden; 6: the splash, which shows it later.
    MainMenuBar::create(single<managerWindow>());
    single<SplashWindow>()->show();

    m_opened = true;
    // Ended some other way (the desktop session closing, say): still close
    // the windows in order and keep the preferences.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (!m_quit && !s_quitting)
            quit();
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            Event_Activate();
    });
    return true;
}

void App::tidyAfterCutOffMoves()
{
    const QStringList roots{Folders::applicationSupport(),
                            Folders::child(Folders::home(), QLatin1String(DataLocation::kDropboxFolder))};
    LeftoverCopies::Report report = LeftoverCopies::cleanRoots(roots, gHRLFolder);
    const LeftoverCopies::Report copies = LeftoverCopies::cleanCopies({gHRLFolder, gArchiveFolder});
    report.kept << copies.kept;
    report.reasons << copies.reasons;
    // A version being kept aside when the program was cut off.
    const LeftoverCopies::Report saves =
        LeftoverCopies::cleanSaves(VersionedFile::otherVersionsFolder(), {gHRLFolder, gDataFolder});
    report.kept << saves.kept;
    report.reasons << saves.reasons;
    // What a save was swapping in, or had just swapped out, when it was cut off.
    const LeftoverCopies::Report swaps =
        LeftoverCopies::cleanSwaps({gHRLFolder, gDataFolder}, {VersionedFile::otherVersionsFolder()});
    report.kept << swaps.kept;
    report.reasons << swaps.reasons;
    const QString kept = LeftoverCopies::keptMessage(report);
    if (!kept.isEmpty()) {
        qWarning("Hourloom: kept what a cut-off move left: %s", qPrintable(report.kept.join(QLatin1Char(' '))));
        Dialogs::warning(nullptr, QStringLiteral("Hourloom found copies left by a move that was cut off."), kept);
    }
}

void App::Event_Activate()
{
    if (!m_opened || m_quit || s_quitting)
        return;
    if (!gSplashOpen && gFrontWindow.isNull())
        showManager();
}

void App::comeForward()
{
    if (!m_opened || m_quit || s_quitting || gSplashOpen)
        return;
    if (SessionWindow *front = gFrontWindow.data(); front && front->isVisible())
        bringForward(front);
    else
        showManager();
}

void App::Event_Close()
{
    if (gQuiting)
        return;
    if (!gSavePrefs()) {
        const QString path = Prefs::filePath();
        const QString reason = Prefs::lastError();
        qCritical("Hourloom: cannot write the preferences file %s: %s", qPrintable(path), qPrintable(reason));
        Dialogs::warning(nullptr, QStringLiteral("Hourloom could not save its preferences."),
                         QStringLiteral("%1\n%2").arg(path, reason));
        m_exitStatus = 1;
        return;
    }
    gTellKept(Prefs::filePath(), Prefs::lastWrite());
}

bool App::Event_UnhandledException(const char *what)
{
    qCritical("Hourloom: unexpected error: %s", what ? what : "unknown");
    return false;
}

bool App::_Preferences_Action()
{
    bringForward(single<PrefsWindow>());
    return true;
}

bool App::_About_Action()
{
    bringForward(single<AboutWindow>());
    return true;
}

bool App::_WindowManagerWindow_Action()
{
    showManager();
    return true;
}

bool App::_UserGuide_Action()
{
    QDesktopServices::openUrl(QUrl(QLatin1String(Product::kUserGuideAddress)));
    return true;
}

bool App::quit()
{
    if (s_quitting || m_quit)
        return false;
    s_quitting = true;

    // Project windows first: each saves its project, and one whose session
    // runs may refuse, which stops the quit.
    QList<QPointer<SessionWindow>> sessions;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<SessionWindow *>(w); s && s->isVisible())
            sessions << s;
    for (const QPointer<SessionWindow> &s : sessions) {
        if (s && s->isVisible() && !s->close()) {
            s_quitting = false;
            return false;
        }
    }

    // Then every other window but the manager.
    QList<QPointer<QWidget>> others;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (isUserWindow(w) && w->isVisible() && !qobject_cast<managerWindow *>(w))
            others << w;
    for (const QPointer<QWidget> &w : others)
        if (w && w->isVisible())
            w->close();

    // The manager window saves the clients file as it closes.
    if (managerWindow *manager = existing<managerWindow>()) {
        if ((manager->isVisible() || gManagerOpen) && !manager->close()) {
            s_quitting = false;
            return false;
        }
    }

    Event_Close();
    m_quit = true;
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(m_exitStatus);
    return true;
}

void App::quitWhenLastWindowCloses()
{
    qApp->installEventFilter(this);
}

bool App::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Hide && watched->isWidgetType() && isUserWindow(static_cast<QWidget *>(watched))
        && !m_lastWindowCheckPending) {
        // Looked at once the current event is done: a window that is only
        // hidden for a moment is back by then.
        m_lastWindowCheckPending = true;
        QTimer::singleShot(0, this, &App::lastWindowMayHaveClosed);
    }
    return QObject::eventFilter(watched, event);
}

void App::lastWindowMayHaveClosed()
{
    m_lastWindowCheckPending = false;
    if (!m_opened || m_quit || s_quitting)
        return;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (isUserWindow(w) && w->isVisible())
            return;
    quit();
}
