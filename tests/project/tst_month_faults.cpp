// A month of billing as a new user meets it: a double-click never opens a
// cell it does not edit, a first project bills at the default rate, a new
// project shows and saves money text, the header colour stays on the
// header, the status history gets one line per status chosen, an amount
// too large is told without losing the row, and the labels of the project
// and manager windows never run into their values.
#include "app/app.h"
#include "app/canvas.h"
#include "app/globals.h"
#include "app/list_box.h"
#include "app/shapes.h"
#include "app/single_window.h"
#include "app/splash_window.h"
#include "app/ticks.h"
#include "manager/manager_window.h"
#include "manager/project_name_window.h"
#include "project/session_window.h"
#include "support/project_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

namespace {

QString today()
{
    return QDate::currentDate().toString("yyyy-MM-dd");
}

// A double-click as the window system delivers one: two clicks in quick
// succession on the window, which the toolkit turns into a double-click.
void doubleClickCell(ListBox *list, int row, int column)
{
    const QPoint inList = list->visualRect(list->model()->index(row, column)).center();
    QWindow *window = list->window()->windowHandle();
    const QPoint at = window->mapFromGlobal(list->viewport()->mapToGlobal(inList));
    QTest::mouseClick(window, Qt::LeftButton, {}, at);   // the row is chosen first, as a user does
    QTest::mouseDClick(window, Qt::LeftButton, {}, at);
}

QList<SessionWindow *> projectWindows()
{
    QList<SessionWindow *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = qobject_cast<SessionWindow *>(w); s && s->isVisible())
            out << s;
    return out;
}

// Lets every window of a test go while its home and dialogs still exist.
struct Windows {
    ~Windows()
    {
        ScriptedDialogs stray;
        if (exists<ProjectNameWindow>())
            existing<ProjectNameWindow>()->close();
        for (SessionWindow *s : projectWindows())
            s->closeWithoutAsking();
        if (exists<managerWindow>())
            existing<managerWindow>()->close();
        if (exists<SplashWindow>())
            existing<SplashWindow>()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// A project window with one row in each money list, shown and active.
SessionWindow *windowWithRows()
{
    auto *w = new SessionWindow;
    w->setTitle("Website");
    w->startDateField->setText("2024-03-05");
    w->clientNameLabel->setText("Acme");
    w->projectNumberLabel->setText("100001");
    w->myFile = gHRLFolder + "/0|2024-03-05|Acme|Website|100001";
    w->sessionBox->addRow({"2024-03-01", "01:00", "50", "$50.00", "Design", "$50.00"});
    w->flatRateListbox->addRow({"2024-03-02", "$7.00", "Hosting", "$7.00"});
    w->paymentsListbox->addRow({"2024-03-03", "$5.00", "Deposit", "$5.00"});
    w->statusHistoryBox->addRow({"2024-03-04", "In Progress"});
    w->show();
    w->activateWindow();
    if (!QTest::qWaitForWindowActive(w))
        qWarning("project window not active");
    return w;
}

void showTab(SessionWindow *w, int tab)
{
    QTabBar *bar = w->TabPanel1->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
}

// First start: no preferences file; one client in the clients file, the
// manager window on screen after the splash.
managerWindow *firstStart(TempHome &home, App &app)
{
    Fixture::write(home.appSupport() + "/Hourloom/Data/Clients", "Acme@#@Ann@#@Smith@#@@#@@#@@#@@#@\n");
    if (!app.Event_Open())
        qWarning("start-up failed");
    if (exists<SplashWindow>())
        existing<SplashWindow>()->Timer1_Action();
    managerWindow *m = existing<managerWindow>();
    m->activateWindow();
    if (!QTest::qWaitForWindowActive(m))
        qWarning("manager not active");
    return m;
}

// "New", a name typed, "Create": the new project's window.
SessionWindow *newProject(managerWindow *m, const QString &name)
{
    m->addCanvas_MouseDown(1, 1);
    m->addCanvas_MouseUp(1, 1);
    ProjectNameWindow *d = existing<ProjectNameWindow>();
    QTest::keyClicks(d->projectNameField, name);
    QTest::mouseClick(d->PushButton1, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QList<SessionWindow *> windows = projectWindows();
    return windows.isEmpty() ? nullptr : windows.last();
}

// Where a label's text is drawn, in its window's coordinates; `fits` tells
// whether all of it is inside the label.
QRect textBox(const QWidget *widget, bool *fits)
{
    const auto *label = qobject_cast<const QLabel *>(widget);
    if (!label) {   // a field: the whole control
        *fits = true;
        return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    }
    const QRect c = label->contentsRect();
    const int w = QFontMetrics(label->font()).horizontalAdvance(label->text());
    int x = c.x();
    if (label->alignment() & Qt::AlignRight)
        x = c.right() + 1 - w;
    else if (label->alignment() & Qt::AlignHCenter)
        x = c.x() + (c.width() - w) / 2;
    *fits = w <= c.width();
    return QRect(label->mapTo(label->window(), QPoint(x, c.y())), QSize(w, c.height()));
}

// The texts of one line, left to right: each drawn whole, apart from the
// next, and inside the window.
QString textsApart(const QList<QWidget *> &line)
{
    QRect previous;
    QString previousName;
    for (QWidget *w : line) {
        bool fits = false;
        const QRect box = textBox(w, &fits);
        if (!fits)
            return w->objectName() + " is cut";
        if (box.left() < 0 || box.right() >= w->window()->width())
            return w->objectName() + " runs out of the window";
        if (!previous.isNull() && box.left() <= previous.right() + 1)
            return w->objectName() + " runs into " + previousName;
        previous = box;
        previousName = w->objectName();
    }
    return {};
}

// Cases of a currency and an amount (without its symbol): a short one, one
// of 8 digits, the largest money holds and, when `owed`, its negative.
void addLengthRows(const QStringList &currencies, bool owed)
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QString>("amount");
    for (const QString &c : currencies) {
        QTest::addRow("%s, small", qPrintable(c)) << c << "5.00";
        QTest::addRow("%s, 8 digits", qPrintable(c)) << c << "123,456.78";
        QTest::addRow("%s, the largest", qPrintable(c)) << c << "999,999,999,999,999.99";
        if (owed)
            QTest::addRow("%s, the largest owed", qPrintable(c)) << c << "-999,999,999,999,999.99";
    }
}

}

class MonthFaultsTest : public QObject {
    Q_OBJECT
    TempHome *home = nullptr;

private slots:
    void init()
    {
        home = new TempHome;
        home->makeProgramFolders();
        Ticks::useManualClock(true);
        gCurrency = "$";
        gManagerOpen = false;
    }
    void cleanup()
    {
        delete home;
        home = nullptr;
    }

    // ---- a double-click opens only the cell it edits ------------------------

    void doubleClickOpensOnlyEditableCells_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("opens");
        for (int c : {0, 1, 2, 3})
            QTest::addRow("sessions column %d", c) << 0 << c << false;
        QTest::newRow("sessions Description") << 0 << 4 << true;
        for (int c : {0, 1, 2}) {
            QTest::addRow("flat rates column %d", c) << 1 << c << true;
            QTest::addRow("payments column %d", c) << 4 << c << true;
        }
        QTest::newRow("status history Date") << 2 << 0 << false;
        QTest::newRow("status history Status") << 2 << 1 << false;
    }
    void doubleClickOpensOnlyEditableCells()
    {
        QFETCH(int, tab);
        QFETCH(int, column);
        QFETCH(bool, opens);
        ScriptedDialogs dialogs;
        Windows windows;
        SessionWindow *w = windowWithRows();
        showTab(w, tab);
        ListBox *list = tab == 0 ? w->sessionBox
            : tab == 1           ? w->flatRateListbox
            : tab == 2           ? w->statusHistoryBox
                                 : w->paymentsListbox;
        const QStringList before = list->rowCells(0);
        doubleClickCell(list, 0, column);
        QLineEdit *editor = list->activeCellEditor();
        if (!opens) {
            QVERIFY2(!editor, "a cell that is not edited opened an editor");
            QCOMPARE(list->editingColumn(), -1);
            // What the user types next changes nothing in the row.
            QTest::keyClicks(QApplication::focusWidget(), "01:30");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QTRY_VERIFY(!list->activeCellEditor() || list->editingColumn() != column);
            if (QLineEdit *other = list->activeCellEditor())
                QTest::keyClick(other, Qt::Key_Escape);
            QCOMPARE(list->rowCells(0).at(column), before.at(column));
            if (tab == 0)
                QCOMPARE(list->cell(0, 4), before.at(4));
            return;
        }
        QVERIFY(editor);
        QCOMPARE(list->editingColumn(), column);
    }

    // ---- a first project bills at the default rate and shows money text -----

    void aFirstProjectBillsAtTheDefaultRate()
    {
        TempHome first;   // no preferences file, no program folder
        ScriptedDialogs dialogs;
        Windows windows;
        App app;
        managerWindow *m = firstStart(first, app);
        QCOMPARE(gDefaultRate, QString("50"));
        SessionWindow *w = newProject(m, "Website");
        QVERIFY(w);
        QCOMPARE(w->rateField->text(), QString("50"));
        // Its totals are money text from the start.
        for (QLabel *l : {w->totalLabel, w->totalFlatRateLabel, w->totalpaymentsLabel, w->grandTotalLabel})
            QCOMPARE(l->text(), QString("$0.00"));
        QCOMPARE(w->totalTimeLabel->text(), QString("0 hr.  0 min."));

        // An hour and a half, timed with the stopwatch.
        QTest::mouseClick(w->startButton, Qt::LeftButton);
        Ticks::advanceSeconds(90 * 60);
        w->Timer1_Action();
        QTest::mouseClick(w->endButton, Qt::LeftButton);
        QCOMPARE(w->sessionBox->rowCells(0).mid(1, 3), QStringList({"01:30", "50", "$75.00"}));
        QCOMPARE(w->grandTotalLabel->text(), QString("$75.00"));
        const QString file = w->myFile;
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Fixture::read(file),
                 Fixture::lines({"session@#@" + today() + "@#@01:30@#@50@#@$75.00@#@@#@$75.00@#@", "#####", "0", "1",
                                 "$75.00", "#####", "", "#####", "50"}));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void aNewProjectSavesMoneyTextAsItsGrandTotal()
    {
        TempHome first;
        ScriptedDialogs dialogs;
        Windows windows;
        App app;
        managerWindow *m = firstStart(first, app);
        SessionWindow *w = newProject(m, "Website");
        QVERIFY(w);
        const QString file = w->myFile;
        QCOMPARE(m->ProjectListBox->cell(0, 5), QString("$0.00"));
        // Its first save, on closing, holds the money text of nothing.
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(Fixture::read(file), Fixture::lines({"#####", "0", "1", "$0.00", "#####", "", "#####", "50"}));
        // The manager's list, built anew from the files, shows it so too.
        m->Event_Activate();
        QCOMPARE(m->ProjectListBox->cell(0, 5), QString("$0.00"));
        QCOMPARE(m->projectTotalLabel->text(), QString("$0.00"));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // ---- one line of status history per status chosen -----------------------

    void keysOnTheClosedStatusPopupChooseNothing_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Down") << int(Qt::Key_Down);
        QTest::newRow("Up") << int(Qt::Key_Up);
        QTest::newRow("Page Down") << int(Qt::Key_PageDown);
        QTest::newRow("End") << int(Qt::Key_End);
        QTest::newRow("a letter") << int(Qt::Key_P);
    }
    void keysOnTheClosedStatusPopupChooseNothing()
    {
        QFETCH(int, key);
        ScriptedDialogs dialogs;
        Windows windows;
        SessionWindow *w = windowWithRows();
        w->StatusPopup->setCurrentIndex(2);   // manager closed: no history line
        single<managerWindow>();
        QVERIFY(gManagerOpen);
        const int historyBefore = w->statusHistoryBox->rowCount();
        w->StatusPopup->setFocus();
        QTest::keyClick(w->StatusPopup, Qt::Key(key), key == Qt::Key_P ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(w->StatusPopup->currentIndex(), 2);
        QCOMPARE(w->statusHistoryBox->rowCount(), historyBefore);
        if (w->StatusPopup->view()->isVisible())
            QTest::keyClick(w->StatusPopup->view(), Qt::Key_Escape);
        QTRY_VERIFY(!w->StatusPopup->view()->isVisible());
        QCOMPARE(w->StatusPopup->currentIndex(), 2);
        QCOMPARE(w->statusHistoryBox->rowCount(), historyBefore);
    }

    void arrowKeysChoosingPaidAddOneLine()
    {
        ScriptedDialogs dialogs;
        Windows windows;
        SessionWindow *w = windowWithRows();
        w->StatusPopup->setCurrentIndex(0);
        single<managerWindow>();
        const int historyBefore = w->statusHistoryBox->rowCount();
        w->StatusPopup->setFocus();
        // The arrow key opens the list; the arrows walk it; Return chooses.
        QTest::keyClick(w->StatusPopup, Qt::Key_Down);
        QTRY_VERIFY(w->StatusPopup->view()->isVisible());
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(w->StatusPopup->view(), Qt::Key_Down);
        QCOMPARE(w->statusHistoryBox->rowCount(), historyBefore);
        QTest::keyClick(w->StatusPopup->view(), Qt::Key_Return);
        QTRY_VERIFY(!w->StatusPopup->view()->isVisible());
        QCOMPARE(w->StatusPopup->currentText(), QString("Paid"));
        QCOMPARE(w->statusHistoryBox->rowCount(), historyBefore + 1);
        QCOMPARE(w->statusHistoryBox->rowCells(historyBefore), QStringList({today(), "Paid"}));
    }

    void theWheelOverTheClosedStatusPopupChoosesNothing()
    {
        ScriptedDialogs dialogs;
        Windows windows;
        SessionWindow *w = windowWithRows();
        w->StatusPopup->setCurrentIndex(0);
        single<managerWindow>();
        const int historyBefore = w->statusHistoryBox->rowCount();
        const QPoint centre = w->StatusPopup->rect().center();
        QWheelEvent wheel(centre, w->StatusPopup->mapToGlobal(centre), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w->StatusPopup, &wheel);
        QCOMPARE(w->StatusPopup->currentIndex(), 0);
        QCOMPARE(w->statusHistoryBox->rowCount(), historyBefore);
    }

    // ---- an amount too large is told, and the row keeps what was typed -------

    void anAmountTooLargeIsToldOnceTheRowIsTyped_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("typed");
        QTest::newRow("flat rate, 20 digits") << 1 << "12345678901234567890";
        QTest::newRow("payment, 20 digits") << 4 << "12345678901234567890";
        QTest::newRow("flat rate, one more than the largest") << 1 << "1,000,000,000,000,000.00";
    }
    void anAmountTooLargeIsToldOnceTheRowIsTyped()
    {
        QFETCH(int, tab);
        QFETCH(QString, typed);
        ScriptedDialogs dialogs;
        Windows windows;
        SessionWindow *w = windowWithRows();
        showTab(w, tab);
        ListBox *list = tab == 1 ? w->flatRateListbox : w->paymentsListbox;
        QPushButton *add = tab == 1 ? w->PushButton7 : w->PushButton8;
        QTest::mouseClick(add, Qt::LeftButton);
        QLineEdit *amount = list->activeCellEditor();
        QVERIFY(amount);
        QTest::keyClicks(amount, typed);
        QTest::keyClick(amount, Qt::Key_Tab);
        // The description is typed on without a message in the way.
        QCOMPARE(dialogs.seen().size(), 0);
        QLineEdit *description = list->activeCellEditor();
        QVERIFY(description);
        QCOMPARE(list->editingColumn(), 2);
        QTest::keyClicks(description, "Hosting for March");
        dialogs.message("\u201c" + typed + "\u201d is too large for an amount.");
        QTest::keyClick(description, Qt::Key_Return);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(dialogs.seen().at(0).explanation.contains("$999,999,999,999,999.99"));
        QCOMPARE(list->rowCells(1), QStringList({today(), "", "Hosting for March", ""}));
        const QByteArray tag = tab == 1 ? "flatrate" : "payment";
        QVERIFY(Fixture::read(w->myFile).contains(tag + "@#@" + today().toUtf8() + "@#@@#@Hosting for March@#@@#@\n"));
    }

    void anAmountTooLargeLeftByReturnIsToldAtOnce()
    {
        ScriptedDialogs dialogs;
        Windows windows;
        SessionWindow *w = windowWithRows();
        showTab(w, 1);
        QTest::mouseClick(w->PushButton7, Qt::LeftButton);
        QLineEdit *amount = w->flatRateListbox->activeCellEditor();
        QVERIFY(amount);
        QTest::keyClicks(amount, "12345678901234567890");
        dialogs.message("is too large for an amount");
        QTest::keyClick(amount, Qt::Key_Return);
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QCOMPARE(w->flatRateListbox->cell(1, 1), QString());
        // An amount that fits is taken as ever.
        w->flatRateListbox->editCell(1, 1);
        QTest::keyClicks(w->flatRateListbox->activeCellEditor(), "1234.5");
        QTest::keyClick(w->flatRateListbox->activeCellEditor(), Qt::Key_Return);
        QCOMPARE(w->flatRateListbox->cell(1, 1), QString("$1,234.50"));
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    // ---- the header colour stays on the header -------------------------------

    void everyMenuIsReadableUnderTheFirstRunBlackHeader()
    {
        ScriptedDialogs dialogs;
        Windows windows;
        QCOMPARE(gSessionWindowColour, QColor(0, 0, 0));   // no preferences: black
        SessionWindow *w = windowWithRows();
        QCOMPARE(w->Rectangle3->FillColor(), QColor(0, 0, 0));
        QMenuBar *bar = w->menuBar();
        int menus = 0;
        for (QAction *a : bar->actions()) {
            QMenu *menu = a->menu();
            if (!menu)
                continue;
            ++menus;
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(a).center());
            QTRY_VERIFY(menu->isVisible());
            // The menu as drawn: a background and item text that stands out
            // from it (a disabled item's grey too).
            const QImage shot = menu->grab().toImage();
            QHash<QRgb, int> count;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    ++count[shot.pixel(x, y)];
            QRgb background = 0;
            for (auto it = count.cbegin(); it != count.cend(); ++it)
                if (it.value() > count.value(background))
                    background = it.key();
            int contrast = 0;
            for (auto it = count.cbegin(); it != count.cend(); ++it)
                contrast = qMax(contrast, qAbs(qGray(it.key()) - qGray(background)));
            QVERIFY2(contrast >= 40, qPrintable(a->text() + " menu cannot be read"));
            QVERIFY2(background != qRgb(0, 0, 0), qPrintable(a->text() + " menu is black"));
            QCOMPARE(menu->palette().color(QPalette::Window), QApplication::palette(menu).color(QPalette::Window));
            QCOMPARE(menu->palette().color(QPalette::Text), QApplication::palette(menu).color(QPalette::Text));
            QTest::keyClick(menu, Qt::Key_Escape);
            QTRY_VERIFY(!menu->isVisible());
        }
        QVERIFY(menus >= 4);
        // Nothing of the header's look is laid on the window as a whole.
        QVERIFY(w->styleSheet().isEmpty() && bar->styleSheet().isEmpty());
        QVERIFY(!w->testAttribute(Qt::WA_SetPalette) && !bar->testAttribute(Qt::WA_SetPalette));
    }

    // ---- labels and values keep apart ---------------------------------------

    void textsKeepApartAtEveryLength_data()
    {
        // Each list's one amount, without its symbol.
        addLengthRows({"$", "kr.", "Rs.", "CHF", "Bs.F.", "\u20ac", "Kr\u00f3na"}, false);
    }
    void textsKeepApartAtEveryLength()
    {
        QFETCH(QString, currency);
        QFETCH(QString, amount);
        ScriptedDialogs dialogs;
        Windows windows;
        gCurrency = currency;
        // Sessions and flat rates of the amount each, payments of it once,
        // less a cent: every total and the grand total are of its length.
        const QString money = currency + amount;
        const QString file = gHRLFolder + "/0|2024-03-05|Acme|Website|100001";
        Fixture::write(
            file,
            Fixture::lines({"session@#@2024-03-01@#@9999:59@#@50@#@" + money + "@#@Design@#@" + money + "@#@",
                            "flatrate@#@2024-03-02@#@" + money + "@#@Hosting@#@" + money + "@#@",
                            "payment@#@2024-03-03@#@" + money + "@#@Deposit@#@" + money + "@#@", "#####", "0", "100001",
                            money, "#####", "", "#####", "50"}));
        SessionWindow *w = openProjectWindow(file);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->totalLabel->text(), money);
        QCOMPARE(w->grandTotalLabel->text(), money);
        for (const QSize size : {QSize(835, 594), QSize(825, 594), QSize(1200, 700)}) {
            w->setContentSize(size);
            QCoreApplication::processEvents();
            const QString at = QString(" at %1 x %2").arg(w->contentSize().width()).arg(w->contentSize().height());
            const QString rate = textsApart({w->Label2, w->Label14, w->rateField, w->Label8});
            QVERIFY2(rate.isEmpty(), qPrintable(rate + at));
            bool fits = false;
            QVERIFY2(textBox(w->Label8, &fits).right() < w->invbtncanvas->mapTo(w, QPoint(0, 0)).x(),
                     qPrintable("\"/hr.\" runs into the invoice button" + at));
            const QString totals = textsApart({w->Label1, w->totalLabel, w->Label6, w->totalFlatRateLabel, w->Label17,
                                               w->totalpaymentsLabel, w->Label7, w->grandTotalLabel});
            QVERIFY2(totals.isEmpty(), qPrintable(totals + at));
            const QString time = textsApart({w->Label18, w->totalTimeLabel, w->EditButton});
            QVERIFY2(time.isEmpty(), qPrintable(time + at));
        }
        // The amounts keep their size while there is room for them.
        if (amount == "5.00")
            QCOMPARE(w->grandTotalLabel->font().pixelSize(), 13);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void theManagersTotalKeepsApartFromItsCaption_data() { addLengthRows({"$", "kr.", "Bs.F."}, true); }
    void theManagersTotalKeepsApartFromItsCaption()
    {
        QFETCH(QString, currency);
        QFETCH(QString, amount);
        ScriptedDialogs dialogs;
        Windows windows;
        gCurrency = currency;
        Fixture::write(gHRLFolder + "/0|2024-03-05|Acme|Website|100001",
                       Fixture::lines({"#####", "0", "100001", currency + amount, "#####", "", "#####", "50"}));
        managerWindow *m = single<managerWindow>();
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m));
        m->Event_Activate();
        QCOMPARE(m->projectTotalLabel->text(), currency + amount);
        for (const int width : {850, 760, 864}) {
            m->resize(width, m->height());
            QCoreApplication::processEvents();
            const QString apart = textsApart({m->Label6, m->projectTotalLabel});
            QVERIFY2(apart.isEmpty(), qPrintable(apart + QString(" at width %1").arg(width)));
        }
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }

    void aLongClientNameIsWhole_data()
    {
        QTest::addColumn<QString>("client");
        QTest::newRow("short") << "Acme";
        QTest::newRow("form's width") << "Acme Corporation International";
        QTest::newRow("long") << "Acme Corporation International Holdings and Subsidiaries of the North";
    }
    void aLongClientNameIsWhole()
    {
        QFETCH(QString, client);
        ScriptedDialogs dialogs;
        Windows windows;
        Fixture::write(gHRLFolder + "/Data/Clients", (client + "@#@@#@@#@@#@@#@@#@@#@\n").toUtf8());
        Fixture::write(gHRLFolder + "/0|2024-03-05|" + client + "|Website|100001",
                       Fixture::lines({"#####", "0", "100001", "$0.00", "#####", "", "#####", "50"}));
        managerWindow *m = single<managerWindow>();
        m->show();
        QVERIFY(QTest::qWaitForWindowExposed(m));
        m->Event_Activate();
        QCOMPARE(m->ProjectListBox->cell(0, 3), client);
        doubleClickCell(m->ProjectListBox, 0, 4);
        QCOMPARE(projectWindows().size(), 1);
        SessionWindow *w = projectWindows().first();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->clientNameLabel->text(), client);
        for (const QSize size : {QSize(835, 594), QSize(825, 594)}) {
            w->setContentSize(size);
            QCoreApplication::processEvents();
            const QString apart = textsApart({w->Label4, w->clientNameLabel, w->invbtncanvas});
            QVERIFY2(apart.isEmpty(), qPrintable(apart + QString(" at width %1").arg(size.width())));
        }
        // A name that fits keeps the form's size.
        if (client == "Acme")
            QCOMPARE(w->clientNameLabel->font().pixelSize(), 18);
        QVERIFY2(dialogs.ok(), dialogs.failures());
    }
};

HL_TEST(MonthFaultsTest)
#include "tst_month_faults.moc"
