#pragma once
// The application object: start-up (data folders, preferences, the hidden
// manager window and the splash), bringing the manager window back when the
// application becomes active, the four menu commands it answers in every
// window, and quitting.
#include <QObject>
#include <QString>

class App : public QObject {
    Q_OBJECT
public:
    App();
    ~App() override;

    // The one App, nullptr before it is made.
    static App *instance();
    // True while quit() is closing the windows.
    static bool isQuitting();

    // Start-up, with the data folder's lock held and before anything reads
    // the folders: what a crash cut off is put right (a project's name
    // change finished, the hidden temporary files of saves removed).
    static void cleanUpAfterCrash(const QString &programFolder, const QString &dataFolder);

    // Start-up. False when the program must end at once (the preferences or
    // the data folders cannot be used, or another copy of the program runs
    // on the same data folder and was asked to come forward); exitStatus()
    // then says with what.
    bool Event_Open();
    void Event_Activate();
    // The last step of quitting: writes the preferences file.
    void Event_Close();
    // An error no handler caught: the program ends (answers false).
    bool Event_UnhandledException(const char *what);

    bool _Preferences_Action();
    bool _About_Action();
    bool _WindowManagerWindow_Action();
    bool _UserGuide_Action();

    // Quits as the Quit command does: closes every project window (each may
    // refuse; then the quit stops and false is returned), the other windows,
    // the manager window (which saves the clients file), writes the
    // preferences and ends the event loop with exitStatus().
    bool quit();
    int exitStatus() const { return m_exitStatus; }
    bool hasQuit() const { return m_quit; }

    // Where there is no application menu to reach a program without windows:
    // closing the last window quits as quit() does.
    void quitWhenLastWindowCloses();

private:
    void _ApplicationAddMenuHandlers();
    void lastWindowMayHaveClosed();
    // A second start on the same data folder asked this copy to come to
    // the front.
    void comeForward();
    // What a move onto another disk cut off by a crash left: removed where it
    // is whole elsewhere, otherwise kept and the user told.
    void tidyAfterCutOffMoves();
    bool eventFilter(QObject *watched, QEvent *event) override;

    int m_exitStatus = 0;
    bool m_opened = false;
    bool m_holdsLock = false;   // the data folder's lock file is this run's
    bool m_quit = false;
    bool m_lastWindowCheckPending = false;
};
