// The manager window itself: its settings, header labels, the clients file
// at creation, tab changes and closing, the hint after start-up and the menu.
#include "app/list_box.h"
#include "app/list_file.h"
#include "app/main_menu_bar.h"
#include "app/ticks.h"
#include "manager/picture_button.h"
#include "manager_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/test_main.h"

#include <QAction>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace ManagerFixture;

class ManagerWindowTest : public QObject {
    Q_OBJECT

    QString clientsFile() const { return gDataFolder + "/Clients"; }

private slots:
    // Qt Test runs this after each test function and each data row, failed ones included, so a
    // manager left open by an early exit doesn't reach the next row.
    void cleanup()
    {
        closeManager();
        // This is called without an object, so what it clears is shared by the whole run and has
        // to be reset between tests.
        ListFile::clearProtection();
    }

    void createdHiddenWithItsSettings()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        // The flag is checked before, during and after the window's life. It turns true although
        // the window is still hidden, so it follows creation and closing, not visibility.
        QVERIFY(!gManagerOpen);
        managerWindow *w = manager();
        QVERIFY(!w->isVisible());
        QVERIFY(gManagerOpen);
        QCOMPARE(w->windowTitle(), QString("Hourloom Manager"));
        QWidget *content = w->centralWidget();
        // The starting width of 850 leaves 14 pixels up to the maximum of 864, and the two
        // resizing tests below use that room.
        QCOMPARE(content->size(), QSize(850, 546));
        QCOMPARE(content->minimumSize(), QSize(760, 400));
        QCOMPARE(content->maximumSize(), QSize(864, 32000));
        QCOMPARE(w->TabPanel1->count(), 2);
        QCOMPARE(w->TabPanel1->tabText(0), QString("Projects"));
        QCOMPARE(w->TabPanel1->tabText(1), QString("Clients"));
        QCOMPARE(w->TabPanel1->currentIndex(), 0);
        QCOMPARE(w->ProjectListBox->objectName(), QString("ProjectListBox"));
        // The list ends at 145 + 341 = 486, which leaves 60 of the 546 pixels free below it. The
        // clients list ends at 506 and so leaves 40.
        QCOMPARE(w->ProjectListBox->geometry(), QRect(0, 145, 850, 341));
        QCOMPARE(w->clientListbox->geometry(), QRect(20, 145, 830, 361));
        QCOMPARE(w->projectTotalLabel->text(), QString("$00.00"));
        QCOMPARE(w->Timer1->interval(), 250);
        QVERIFY(w->Timer1->isSingleShot());
        QVERIFY(!w->Timer1->isActive());
        QCOMPARE(w->Timer2->interval(), 50);
        QVERIFY(w->menuBar() != nullptr);
        w->close();
        QVERIFY(!gManagerOpen);
    }

    void resizingFollowsTheLocks()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        managerWindow *w = manager();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The window is taller than its content by whatever it shows outside the central widget.
        // Adding that difference to the 700 gives the content exactly 700 pixels, whatever the
        // platform's menu bar takes.
        const int extra = w->height() - w->centralWidget()->height();
        w->resize(864, 700 + extra);
        // The new size may reach the central widget only after events have run, so this waits for
        // it. Once it holds, the geometries below can be compared directly.
        QTRY_COMPARE(w->centralWidget()->size(), QSize(864, 700));
        // The content grew by 14 pixels in width and 154 in height. The list takes both, 850 + 14
        // = 864 and 341 + 154 = 495, and keeps its 60 pixels below: 700 - (145 + 495).
        QCOMPARE(w->ProjectListBox->geometry(), QRect(0, 145, 864, 495));
        QCOMPARE(w->ReportCanvas->geometry(), QRect(766, 61, 44, 48));
        QCOMPARE(w->projectTotalLabel->geometry(), QRect(632, 649, 192, 20));
        QCOMPARE(w->addCanvas->geometry(), QRect(50, 73, 48, 48));
        QCOMPARE(w->ClientNotes->geometry(), QRect(511, 408, 333, 231));
        QCOMPARE(w->PushButton3->geometry(), QRect(823, 191, 31, 22));
    }

    void theWindowCannotBeWidenedBeyondItsContent()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        managerWindow *w = shownManager();
        QCOMPARE(w->maximumWidth(), 864);
        // QWidget limits a requested size to its maximum, so asking for 1200 gives 864 at once.
        // The content follows through the layout and is waited for.
        w->resize(1200, w->height());
        QCOMPARE(w->width(), 864);
        QTRY_COMPARE(w->centralWidget()->width(), 864);
        // Both right edges use QRect's convention of x + width - 1, so they are directly
        // comparable. A difference would be a bare strip beside the content.
        QCOMPARE(w->centralWidget()->geometry().right(), w->rect().right());
    }

    // A company name too long for a header band shows its beginning, cut at
    // its end with "…"; one that fits shows whole and centred.
    void headerBandsCutALongNameAtItsEnd_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<bool>("cut");
        QTest::newRow("fits") << "Lee Design" << false;
        QTest::newRow("too long") << "Lee Design and Illustration for Books, Posters and the Web, Worldwide" << true;
    }
    void headerBandsCutALongNameAtItsEnd()
    {
        QFETCH(QString, company);
        QFETCH(bool, cut);
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        gCompanyName = company;
        managerWindow *w = shownManager();
        for (QLabel *band : {w->OwnerNameProjects, w->OwnerNameProjects1}) {
            band->show();
            // The label keeps the whole name as its text even when the row expects a cut, so the
            // shortening happens only in what is drawn.
            QCOMPARE(band->text(), company);
            const QFontMetrics metrics(band->font());
            const QString shown = metrics.elidedText(company, Qt::ElideRight, band->contentsRect().width());
            // This guards the data itself: with the font and band width in use, the long name must
            // really be shortened and the short one must not, or the picture comparison below
            // would prove nothing about cutting.
            QCOMPARE(shown != company, cut);
            // What a plain centred label of the same look shows for that text.
            QLabel plain(shown);
            plain.setFont(band->font());
            plain.setStyleSheet(band->styleSheet());
            plain.setAlignment(band->alignment());
            plain.resize(band->size());
            // Rendering with DrawChildren alone leaves out the window background, so pixels where
            // nothing is painted stay transparent. The search for the first ink below relies on
            // that, since it looks at alpha only.
            auto image = [](QWidget *widget) {
                QImage img(widget->size(), QImage::Format_ARGB32_Premultiplied);
                img.fill(Qt::transparent);
                widget->render(&img, {}, {}, QWidget::DrawChildren);
                return img;
            };
            const QImage got = image(band);
            QCOMPARE(got, image(&plain));
            if (cut) {
                // The beginning of the name stands at the band's left edge.
                int firstInk = -1;
                // Columns are searched from the left, and the loop condition ends the search at
                // the first column with a pixel that isn't fully transparent. A blank picture
                // leaves firstInk at -1, which the check below rejects.
                for (int x = 0; x < got.width() && firstInk < 0; ++x)
                    for (int y = 0; y < got.height(); ++y)
                        if (qAlpha(got.pixel(x, y)) > 0) {
                            firstInk = x;
                            break;
                        }
                QVERIFY(firstInk >= 0 && firstInk < 10);
            }
        }
    }

    void headerLabels_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("projects");
        QTest::addColumn<QString>("clients");
        QTest::newRow("no company") << ""
                                    << "Projects"
                                    << "Clients";
        QTest::newRow("company") << "Lee Design"
                                 << "Lee Design"
                                 << "Lee Design";
    }
    void headerLabels()
    {
        QFETCH(QString, company);
        QFETCH(QString, projects);
        QFETCH(QString, clients);
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        gCompanyName = company;
        managerWindow *w = manager();
        QCOMPARE(w->OwnerNameProjects->text(), projects);
        QCOMPARE(w->OwnerNameProjects1->text(), clients);
    }

    void tabsShowTheirOwnControls()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        managerWindow *w = manager();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(w->ProjectListBox->isVisible());
        QVERIFY(!w->clientListbox->isVisible());
        QTest::mouseClick(w->TabPanel1->tabBar(), Qt::LeftButton, {}, w->TabPanel1->tabBar()->tabRect(1).center());
        QCOMPARE(w->TabPanel1->currentIndex(), 1);
        QVERIFY(!w->ProjectListBox->isVisible());
        QVERIFY(w->clientListbox->isVisible());
        QVERIFY(w->ClientNotes->isVisible());
        QVERIFY(!w->Deletebutton->isVisible());
        QVERIFY(!w->SelectedRowsBox->isVisible());
    }

    void clientsFileReadOnCreationWrittenAtTabChangesAndClosing()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        // A line holds seven fields, each closed by "@#@", the last one included. Here the seventh
        // is empty, which gives the doubled separator at the end, and the single "@" in the mail
        // address doesn't split its field.
        Fixture::write(clientsFile(), Fixture::lines({"Acme@#@Ann@#@Lee@#@a@acme.test@#@1@#@Road@#@@#@"}));
        managerWindow *w = manager();
        QCOMPARE(w->clientListbox->rowCount(), 1);
        QCOMPARE(w->clientListbox->cell(0, 0), QString("Acme"));

        w->clientListbox->setCell(0, 1, "Anna");
        // The file is removed before each tab change, so finding it again proves that this very
        // change wrote it.
        QVERIFY(QFile::remove(clientsFile()));
        w->TabPanel1->setCurrentIndex(1);
        QCOMPARE(Fixture::read(clientsFile()), QByteArray("Acme@#@Anna@#@Lee@#@a@acme.test@#@1@#@Road@#@@#@\n"));
        QVERIFY(QFile::remove(clientsFile()));
        w->TabPanel1->setCurrentIndex(0);   // back again: written again, also unchanged
        QCOMPARE(Fixture::read(clientsFile()), QByteArray("Acme@#@Anna@#@Lee@#@a@acme.test@#@1@#@Road@#@@#@\n"));

        // No tab change follows this row, so "Beta" can reach the file only through closing. Its
        // five empty cells are still written, each with its separator.
        w->clientListbox->addRow({"Beta", "Bo", "", "", "", "", ""});
        w->close();
        QCOMPARE(Fixture::read(clientsFile()),
                 QByteArray("Acme@#@Anna@#@Lee@#@a@acme.test@#@1@#@Road@#@@#@\nBeta@#@Bo@#@@#@@#@@#@@#@@#@\n"));

        // A new manager window reads the clients as they were saved.
        managerWindow *again = manager();
        // The two rows can only come from the file, since the window they were edited in has been
        // closed.
        QVERIFY(again != nullptr);
        QCOMPARE(again->clientListbox->rowCount(), 2);
        QCOMPARE(again->TabPanel1->currentIndex(), 0);
    }

    // A list that is empty because reading failed must not replace what the user has on disk. The
    // test goes through each moment at which the file is normally written, with a new row in the
    // list to tempt a write.
    void unreadableClientsFileIsNeverWrittenOver()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        // A "Clients" that cannot be read as a file, whoever runs the test.
        Fixture::write(clientsFile() + "/keep", "x");
        ScriptedDialogs dialogs;
        dialogs.message("");   // the user is told, once
        managerWindow *w = manager();
        QCOMPARE(w->clientListbox->rowCount(), 0);
        w->clientListbox->addRow({"New", "", "", "", "", "", ""});
        w->TabPanel1->setCurrentIndex(1);
        w->TabPanel1->setCurrentIndex(0);
        w->close();
        QVERIFY2(dialogs.ok(), dialogs.failures());
        // Creation, two tab changes and closing all pass here with a single dialog between them,
        // so the later steps keep quiet about the failure.
        QCOMPARE(dialogs.seen().size(), 1);
        QVERIFY(QFileInfo(clientsFile()).isDir());
        QCOMPARE(Fixture::read(clientsFile() + "/keep"), QByteArray("x"));
    }

    void hintAfterStartUpOnlyWithoutProjects_data()
    {
        QTest::addColumn<bool>("withProject");
        QTest::newRow("no projects") << false;
        QTest::newRow("a project") << true;
    }
    void hintAfterStartUpOnlyWithoutProjects()
    {
        QFETCH(bool, withProject);
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        if (withProject)
            addProject("0", "2024-01-01", "A", "One", "1", "$1.00");
        managerWindow *w = manager();
        // The activation handler is called directly, so the project list is filled before the
        // timer runs and without depending on the window system giving focus.
        w->Event_Activate();
        ScriptedDialogs dialogs;
        // The expected message is announced before the clock moves, because the dialog appears
        // inside the advance() call. With a project nothing is announced, and seen() has to stay
        // empty.
        if (!withProject)
            dialogs.message("A User Guide is available under the Help menu.");
        Ticks::startTimer(w->Timer1);
        // The clock is moved by hand, so no real time passes. One tick short of 250 milliseconds
        // nothing may appear, and the next tick must fire the timer.
        Ticks::advance(Ticks::ticksOf(250) - 1);
        QCOMPARE(dialogs.seen().size(), 0);
        Ticks::advance(1);
        QVERIFY(!w->Timer1->isActive());
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(dialogs.seen().size(), withProject ? 0 : 1);
    }

    void archiveItemFollowsTheSelection()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        addProject("0", "2024-01-01", "A", "One", "1", "$1.00");
        managerWindow *w = manager();
        QAction *archive = MainMenuBar::item("FileArchiveProjects");
        QAction *reinstall = MainMenuBar::item("FileReinstallachivedprojects");
        QVERIFY(archive && reinstall);
        QVERIFY(!archive->isEnabled());
        w->Event_Activate();
        w->Event_EnableMenuItems();
        QVERIFY(!archive->isEnabled());
        QVERIFY(reinstall->isEnabled());
        w->ProjectListBox->setSelectedRow(0);
        w->TabPanel1->setCurrentIndex(1);   // also while the Clients tab shows
        w->Event_EnableMenuItems();
        QVERIFY(archive->isEnabled());
        QVERIFY(reinstall->isEnabled());
    }

    void activationRebuildsTheList()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        addProject("0", "2024-01-01", "A", "One", "1", "$1.00");
        managerWindow *w = manager();
        w->show();
        // Here the activation comes through the window system instead of a direct call to the
        // handler, so this covers the connection between the two. The list is waited for, as the
        // event may arrive late.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTRY_COMPARE(w->ProjectListBox->rowCount(), 1);
    }
};

HL_TEST(ManagerWindowTest)
#include "tst_manager_window.moc"
