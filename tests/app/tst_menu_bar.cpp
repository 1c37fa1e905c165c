// The menu bar: its menus and items, the one set of items shared by every
// window, which items are enabled with which window in front, and where a
// command goes.
#include "app/app.h"
#include "app/main_menu_bar.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {
// Activation is asked for and then waited for, because the window system grants it later. The
// result is false if the window never becomes active in time, so callers wrap the call in QVERIFY
// and stop there.
bool bringToFront(QWidget *w)
{
    w->show();
    w->activateWindow();
    return QTest::qWaitForWindowActive(w);
}

// Reads the state left by the last update and does not refresh it. The name must be that of an
// item: item() gives null for an unknown name or a menu name, and the result is dereferenced here.
bool enabled(const char *name)
{
    return MainMenuBar::item(QString::fromLatin1(name))->isEnabled();
}

// A window that answers the archive commands, like the manager window.
struct ArchiveWindow : QMainWindow {
    bool rowSelected = false;
    int archived = 0;
    ArchiveWindow()
    {
        MainMenuBar::create(this);
        MainMenuBar::addHandler(this, "FileArchiveProjects", [this] {
            ++archived;
            return true;
        });
        MainMenuBar::addHandler(this, "FileReinstallachivedprojects", [] { return true; });
        MainMenuBar::setEnableMenuItems(this, [this] {
            MainMenuBar::item("FileArchiveProjects")->setEnabled(rowSelected);
            MainMenuBar::item("FileReinstallachivedprojects")->setEnabled(true);
        });
    }
};

// A window that answers the rename command, like a project window.
struct RenameWindow : QMainWindow {
    int renamed = 0;
    int about = 0;
    RenameWindow()
    {
        MainMenuBar::create(this);
        MainMenuBar::addHandler(this, "RenameProject", [this] {
            ++renamed;
            return true;
        });
        MainMenuBar::setEnableMenuItems(this, [] { MainMenuBar::item("RenameProject")->setEnabled(true); });
    }
};
}

class MenuBarTest : public QObject {
    Q_OBJECT
private slots:
    void itemsHaveTheirCaptionsAndShortcuts_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("shortcut");
        const struct {
            const char *menu, *name, *caption, *shortcut;
        } table[] = {
            {"FileMenu", "FileArchiveProjects", "Archive selected projects...", ""},
            {"FileMenu", "FileReinstallachivedprojects", "Reinstall archived projects...", ""},
            {"FileMenu", "FileQuit", "&Quit", "Ctrl+Q"},
            {"EditMenu", "EditUndo", "&Undo", "Ctrl+Z"},
            {"EditMenu", "EditSeparator1", "-", ""},
            {"EditMenu", "EditCut", "Cu&t", "Ctrl+X"},
            {"EditMenu", "EditCopy", "&Copy", "Ctrl+C"},
            {"EditMenu", "EditPaste", "&Paste", "Ctrl+V"},
            {"EditMenu", "EditClear", "&Delete", ""},
            {"EditMenu", "UntitledSeparator", "-", ""},
            {"EditMenu", "RenameProject", "Rename Project", ""},
            {"EditMenu", "EditSeparator2", "-", ""},
            {"EditMenu", "EditSelectAll", "Select &All", "Ctrl+A"},
            {"EditMenu", "Preferences", "Preferences...", ""},
            {"EditMenu", "About", "About Hourloom...", ""},
            {"WindowMenu", "WindowManagerWindow", "Manager Window", ""},
            {"HelpMenu", "UserGuide", "User Guide", ""},
        };
        int position = 0;
        QString last;
        for (const auto &r : table) {
            if (last != QLatin1String(r.menu))
                position = 0;
            last = QLatin1String(r.menu);
            QTest::addRow("%s %d %s", r.menu, position++, r.name) << r.menu << r.name << r.caption << r.shortcut;
        }
    }
    void itemsHaveTheirCaptionsAndShortcuts()
    {
        QFETCH(QString, menu);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, shortcut);
        QAction *a = MainMenuBar::item(name);
        QVERIFY(a);
        QCOMPARE(a->objectName(), name);
        QCOMPARE(a->isSeparator(), caption == "-");
        if (!a->isSeparator())
            QCOMPARE(a->text(), caption);
        QCOMPARE(a->shortcut(), QKeySequence(shortcut));
        QVERIFY(a->isVisible());

        // In its menu, at its place, in every window's bar.
        const int position = QString(QTest::currentDataTag()).section(' ', 1, 1).toInt();
        QMainWindow window;
        QMenuBar *bar = MainMenuBar::create(&window);
        auto *m = bar->findChild<QMenu *>(menu);
        QVERIFY(m);
        QCOMPARE(m->actions().value(position), a);
        QCOMPARE(MainMenuBar::itemNames(menu).value(position), name);
    }

    void fourMenusInOrder()
    {
        QMainWindow window;
        QMenuBar *bar = MainMenuBar::create(&window);
        QCOMPARE(window.menuBar(), bar);
        QStringList titles, names;
        for (QAction *a : bar->actions()) {
            titles << a->text();
            names << a->menu()->objectName();
        }
        QCOMPARE(titles, QStringList({"&File", "&Edit", "Window", "Help"}));
        QCOMPARE(names, MainMenuBar::menuNames());
        // item() knows commands and separators but not menus, so a menu's own name gives null just
        // as an unknown name does.
        QCOMPARE(MainMenuBar::item("FileMenu"), nullptr);
        QCOMPARE(MainMenuBar::item("NoSuchItem"), nullptr);
    }

    void everyWindowSharesTheSameItems()
    {
        QMainWindow one, two;
        QMenuBar *a = MainMenuBar::create(&one);
        QMenuBar *b = MainMenuBar::create(&two);
        QVERIFY(a != b);
        QCOMPARE(MainMenuBar::create(&one), a);   // one bar per window
        // Place 7 of the Edit menu is RenameProject: three separators and the items from EditUndo
        // to EditClear fill places 0 to 6, less the third separator, which comes after it. An item
        // inserted above it moves this number.
        QAction *inOne = a->findChild<QMenu *>("EditMenu")->actions().at(7);
        QAction *inTwo = b->findChild<QMenu *>("EditMenu")->actions().at(7);
        QCOMPARE(inOne, inTwo);
        QCOMPARE(inOne, MainMenuBar::item("RenameProject"));
        // Both menus hold the same QAction, so a change made through one bar shows at once in the
        // other. A window cannot keep an enabled state of its own, which is why the items are set
        // anew for the window in front.
        inOne->setEnabled(true);
        QVERIFY(inTwo->isEnabled());
        inOne->setEnabled(false);
        QVERIFY(!inTwo->isEnabled());
    }

    void enabledItemsFollowTheWindowInFront_data()
    {
        QTest::addColumn<QString>("front");
        QTest::addColumn<bool>("archive");
        QTest::addColumn<bool>("reinstall");
        QTest::addColumn<bool>("rename");
        QTest::newRow("manager, no row selected") << "manager" << false << true << false;
        QTest::newRow("manager, a row selected") << "manager selected" << true << true << false;
        QTest::newRow("project window") << "project" << false << false << true;
        QTest::newRow("no window of ours") << "none" << false << false << false;
    }
    void enabledItemsFollowTheWindowInFront()
    {
        QFETCH(QString, front);
        QFETCH(bool, archive);
        QFETCH(bool, reinstall);
        QFETCH(bool, rename);
        App app;
        ArchiveWindow manager;
        RenameWindow project;
        QMainWindow other;
        manager.rowSelected = front.contains("selected");
        QWidget *w = front.startsWith("manager") ? static_cast<QWidget *>(&manager)
            : front == "project"                 ? static_cast<QWidget *>(&project)
                                                 : &other;
        QVERIFY(bringToFront(w));
        MainMenuBar::updateItems();
        QCOMPARE(enabled("FileArchiveProjects"), archive);
        QCOMPARE(enabled("FileReinstallachivedprojects"), reinstall);
        QCOMPARE(enabled("RenameProject"), rename);
        // App's four commands and Quit, whichever window is in front
        for (const char *always : {"Preferences", "About", "WindowManagerWindow", "UserGuide", "FileQuit"})
            QVERIFY2(enabled(always), always);
        // nothing focused that the Edit commands could act on
        for (const char *edit : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"})
            QVERIFY2(!enabled(edit), edit);
    }

    void selectingARowEnablesArchiveAtTheNextUpdate()
    {
        ArchiveWindow manager;
        QVERIFY(bringToFront(&manager));
        MainMenuBar::updateItems();
        QVERIFY(!enabled("FileArchiveProjects"));
        // A disabled command is refused: dispatch() returns false and the handler does not run, so
        // the count stays at 0.
        QVERIFY(!MainMenuBar::dispatch("FileArchiveProjects"));
        QCOMPARE(manager.archived, 0);
        manager.rowSelected = true;
        // No update is asked for after rowSelected changes, so this passes only if dispatch()
        // refreshes the items itself before it looks at the enabled state.
        QVERIFY(MainMenuBar::dispatch("FileArchiveProjects"));
        QCOMPARE(manager.archived, 1);
        // opening the menu updates it too
        manager.rowSelected = false;
        QMenu *file = manager.menuBar()->findChild<QMenu *>("FileMenu");
        // The signal is emitted by hand, which runs whatever is connected to it without opening a
        // popup on the screen.
        emit file->aboutToShow();
        QVERIFY(!enabled("FileArchiveProjects"));
    }

    void commandGoesToTheWindowInFrontThenToApp()
    {
        App app;
        int appAbout = 0;
        MainMenuBar::addAppHandler("About", [&] {
            ++appAbout;
            return true;
        });
        RenameWindow first, second;
        MainMenuBar::addHandler(&first, "About", [&] {
            ++first.about;
            return true;
        });

        QVERIFY(bringToFront(&second));
        QVERIFY(MainMenuBar::dispatch("RenameProject"));
        QCOMPARE(second.renamed, 1);
        QCOMPARE(first.renamed, 0);
        QVERIFY(MainMenuBar::dispatch("About"));
        QCOMPARE(appAbout, 1);
        QCOMPARE(first.about, 0);

        QVERIFY(bringToFront(&first));
        MainMenuBar::item("About")->trigger();   // chosen from the menu
        QCOMPARE(first.about, 1);
        QCOMPARE(appAbout, 1);
        QVERIFY(MainMenuBar::dispatch("RenameProject"));
        QCOMPARE(first.renamed, 1);
        QCOMPARE(second.renamed, 1);
    }

    void handlersGoAwayWithTheirWindow()
    {
        int appCalls = 0;
        MainMenuBar::addAppHandler("UserGuide", [&] {
            ++appCalls;
            return true;
        });
        auto *w = new QMainWindow;
        int windowCalls = 0;
        MainMenuBar::addHandler(w, "UserGuide", [&] {
            ++windowCalls;
            return true;
        });
        QVERIFY(bringToFront(w));
        QVERIFY(MainMenuBar::dispatch("UserGuide"));
        QCOMPARE(windowCalls, 1);
        delete w;
        QVERIFY(MainMenuBar::dispatch("UserGuide"));
        QCOMPARE(windowCalls, 1);
        QCOMPARE(appCalls, 1);
        MainMenuBar::removeAppHandler("UserGuide");
    }

    void renameIsDisabledWithoutAProjectWindow()
    {
        // This window has a rename handler but is never shown. Having a handler somewhere is not
        // enough; the window must be in front.
        RenameWindow project;
        QMainWindow plain;
        QVERIFY(bringToFront(&plain));
        QVERIFY(!MainMenuBar::dispatch("RenameProject"));
        QCOMPARE(project.renamed, 0);
    }

    // Edit commands act on the focused text field, and only when they can.
    void editCommandsActOnTheFocusedText()
    {
        QMainWindow window;
        MainMenuBar::create(&window);
        auto *central = new QWidget(&window);
        auto *layout = new QVBoxLayout(central);
        auto *field = new QLineEdit("hello world", central);
        auto *button = new QPushButton("OK", central);
        layout->addWidget(field);
        layout->addWidget(button);
        window.setCentralWidget(central);
        QVERIFY(bringToFront(&window));
        field->setFocus();
        // Copy and Cut depend on a selection, so the field must start without one. Select All
        // needs only text.
        field->deselect();
        QTRY_COMPARE(QApplication::focusWidget(), field);

        MainMenuBar::updateItems();
        QVERIFY(!enabled("EditCopy"));
        QVERIFY(!enabled("EditCut"));
        QVERIFY(enabled("EditSelectAll"));
        // These three commands build on each other: Select All makes the selection that Clear
        // removes, and Undo brings back the text that Clear took away. Their order cannot be
        // changed.
        QVERIFY(MainMenuBar::dispatch("EditSelectAll"));
        QCOMPARE(field->selectedText(), QString("hello world"));
        QVERIFY(MainMenuBar::dispatch("EditClear"));
        QCOMPARE(field->text(), QString());
        QVERIFY(MainMenuBar::dispatch("EditUndo"));
        QCOMPARE(field->text(), QString("hello world"));

        // A read-only field can still be copied from but not changed. The text is selected first,
        // so Cut and Clear can be disabled here only because of the read-only state.
        field->setReadOnly(true);
        field->selectAll();
        MainMenuBar::updateItems();
        QVERIFY(enabled("EditCopy"));
        QVERIFY(!enabled("EditCut"));
        QVERIFY(!enabled("EditClear"));

        // A button holds no text to edit, so moving the focus to it is enough to turn the Edit
        // commands off, although the window in front is the same.
        button->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), button);
        MainMenuBar::updateItems();
        QVERIFY(!enabled("EditSelectAll"));
        QVERIFY(!MainMenuBar::dispatch("EditSelectAll"));
    }

    void shortcutReachesTheHandlerOfTheWindowInFront()
    {
        QMainWindow window;
        MainMenuBar::create(&window);
        auto *button = new QPushButton("x", &window);
        window.setCentralWidget(button);
        int selectAll = 0;
        MainMenuBar::addHandler(&window, "EditSelectAll", [&] {
            ++selectAll;
            return true;
        });
        QVERIFY(bringToFront(&window));
        button->setFocus();
        QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(selectAll, 1);
    }
};

HL_TEST(MenuBarTest)
#include "tst_menu_bar.moc"
