// The manager window's form, control by control: where each sits when the
// window is created, which edges it follows when the window is resized, and
// the captions and pictures it starts with.
#include "app/list_box.h"
#include "app/pictures.h"
#include "manager/picture_button.h"
#include "manager_fixture.h"
#include "support/test_main.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <tuple>

using namespace ManagerFixture;

namespace {

// Which window edges a control keeps its distance to.
enum Lock { L = 1, T = 2, R = 4, B = 8 };

// The rectangle a control takes when the content area grows by dw and dh.
QRect followLocks(QRect r, int locks, int dw, int dh)
{
    // A control tied to both sides of an axis stretches, one tied to the far side alone moves, and
    // any other stays. Growing by 14 and 100 turns Label6, {466, 495, 258, 20} with L, R and B,
    // into {466, 595, 272, 20}, and moves ReportCanvas from x = 752 to 766.
    if ((locks & L) && (locks & R))
        r.setWidth(r.width() + dw);
    else if (locks & R)
        r.translate(dw, 0);
    if ((locks & T) && (locks & B))
        r.setHeight(r.height() + dh);
    else if (locks & B)
        r.translate(0, dh);
    return r;
}

}

class ManagerFormTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { closeManager(); }

    void everyControlSitsWhereTheFormSays_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<int>("locks");
        // The name does two jobs: it labels the data row and is the object name the test searches
        // for.
        auto row = [](const char *name, QRect r, int locks) { QTest::newRow(name) << QString(name) << r << locks; };
        row("TabPanel1", {0, 11, 850, 515}, L | T | R | B);
        // "Projects" tab
        row("RoundRectangle1", {20, 49, 810, 84}, L | T | R);
        // Ends at 189 + 536 = 725. It stretches by as much as ReportCanvas on its right moves, so
        // the 27 pixels between them stay.
        row("OwnerNameProjects", {189, 58, 536, 55}, L | T | R);
        row("DeleteProjectCanvas", {121, 74, 48, 48}, L | T);
        row("addCanvas", {50, 73, 48, 48}, L | T);
        row("Label2", {49, 108, 49, 20}, L | T);
        row("Label3", {113, 108, 67, 20}, L | T);
        row("ReportCanvas", {752, 61, 44, 48}, T | R);
        row("Label5", {736, 108, 82, 20}, T | R);
        row("ProjectListBox", {0, 145, 850, 341}, L | T | R | B);
        // The list above ends at 145 + 341 = 486 and this line of labels starts at 495. Both are
        // tied to the bottom, so the 9 pixels stay when the window gets taller.
        row("Label6", {466, 495, 258, 20}, L | R | B);
        row("projectTotalLabel", {632, 495, 178, 20}, L | R | B);
        // "Clients" tab
        row("RoundRectangle2", {20, 49, 810, 84}, L | T | R);
        row("OwnerNameProjects1", {185, 60, 449, 58}, L | T | R);
        row("ImportCanvas", {744, 60, 48, 48}, T | R);
        row("Label11", {720, 107, 100, 20}, T | R);
        row("ListCanvas", {646, 60, 48, 48}, T | R);
        row("Label12", {620, 107, 100, 20}, T | R);
        row("addUserCanvas", {50, 60, 48, 48}, L | T);
        row("Label1", {65, 107, 26, 20}, L | T);
        row("deleteUserCanvas", {120, 60, 48, 48}, L | T);
        row("Label4", {120, 107, 42, 20}, L | T);
        row("clientListbox", {20, 145, 830, 361}, L | T | R | B);
        row("Rectangle1", {491, 150, 359, 355}, L | T | R | B);
        row("Label7", {511, 170, 100, 20}, L | T);
        row("clientEmail", {511, 193, 289, 22}, L | T | R);
        // clientEmail ends at 800 and this starts at 809. One stretches and the other moves by the
        // same amount, so the gap stays.
        row("PushButton3", {809, 191, 31, 22}, T | R);
        row("Label8", {511, 227, 100, 20}, L | T);
        row("ClientPhone", {511, 250, 319, 22}, L | T | R);
        row("Label9", {511, 284, 100, 20}, L | T);
        row("ClientAddress", {511, 307, 319, 66}, L | T | R);
        row("Label10", {511, 385, 100, 20}, L | T);
        // Of the text fields in this panel, the only one tied to the bottom: it takes up the extra
        // height, from 77 to 177 in the test, while the fields above keep theirs.
        row("ClientNotes", {511, 408, 319, 77}, L | T | R | B);
    }
    void everyControlSitsWhereTheFormSays()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QFETCH(int, locks);
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        managerWindow *w = manager();
        QWidget *content = w->centralWidget();
        // findChild searches the whole tree below content, whichever tab the control is on. It
        // gives null for an unknown name, hence the check before the first use.
        auto *control = content->findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(control->geometry(), rect);

        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QSize before = content->size();
        // The two amounts differ so that a mix-up of width and height cannot go unnoticed.
        w->resize(w->width() + 14, w->height() + 100);
        // The window system may apply a resize later, so this waits for the new size; comparing at
        // once could still see the old one.
        QTRY_COMPARE(content->size(), before + QSize(14, 100));
        QCOMPARE(control->geometry(), followLocks(rect, locks, 14, 100));
    }

    void captionsAndPicturesWhenCreated()
    {
        TempHome home;
        WindowsClosedAtEnd closed;
        home.makeProgramFolders();
        managerWindow *w = manager();
        const QList<QPair<QLabel *, QString>> captions{
            {w->Label2, "New"},    {w->Label3, "Delete"},          {w->Label5, "Create Report"},
            {w->Label6, "Total:"}, {w->Label11, "Import Clients"}, {w->Label12, "Client List"},
            {w->Label1, "Add"},    {w->Label4, "Delete"},          {w->Label7, "Email"},
            {w->Label8, "Phone"},  {w->Label9, "Address"},         {w->Label10, "Notes"}};
        for (const auto &[label, text] : captions)
            QCOMPARE(label->text(), text);
        QCOMPARE(w->PushButton3->text(), QString("@"));
        QVERIFY(w->Label6->alignment() & Qt::AlignRight);
        QVERIFY(w->projectTotalLabel->alignment() & Qt::AlignRight);
        QVERIFY(w->Label2->alignment() & Qt::AlignHCenter);
        QVERIFY(w->Label3->alignment() & Qt::AlignHCenter);
        QVERIFY(w->Label12->alignment() & Qt::AlignHCenter);
        QVERIFY(w->OwnerNameProjects->alignment() & Qt::AlignHCenter);
        QVERIFY(w->OwnerNameProjects1->alignment() & Qt::AlignHCenter);

        // The pictures each button shows when the window is created: the two
        // delete buttons their disabled look, the others their normal one.
        const QList<QPair<PictureButton *, const QPixmap *>> pictures{
            {w->addCanvas, Pictures::FolderIconPlus48()},
            {w->DeleteProjectCanvas, Pictures::FolderIconMinus48D()},
            {w->ReportCanvas, Pictures::reportPlain()},
            {w->ImportCanvas, Pictures::importClient()},
            {w->ListCanvas, Pictures::list()},
            {w->addUserCanvas, Pictures::UserPlus48()},
            {w->deleteUserCanvas, Pictures::UserMinus48D()}};
        for (const auto &[button, picture] : pictures) {
            QVERIFY2(picture != nullptr, qPrintable(button->objectName()));
            QVERIFY2(button->backdrop() == picture, qPrintable(button->objectName()));
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        }
        QVERIFY(!w->projectButtonPushed);
        QVERIFY(!w->deleteButtonPressed);

        // Pressed, each button shows its own pressed picture; the pointer
        // leaving gives back the normal one.
        const QList<std::tuple<PictureButton *, const QPixmap *, const QPixmap *>> pressed{
            {w->addCanvas, Pictures::FolderIconPlus48(), Pictures::FolderIconPlus48D()},
            {w->ReportCanvas, Pictures::reportPlain(), Pictures::reportPlain2D()},
            {w->ImportCanvas, Pictures::importClient(), Pictures::importClientD()},
            {w->ListCanvas, Pictures::list(), Pictures::listD()},
            {w->addUserCanvas, Pictures::UserPlus48(), Pictures::UserPlus48D()},
            {w->emailCanvas, Pictures::invoiceSent(), Pictures::invoiceSentD()}};
        for (const auto &[button, normal, down] : pressed) {
            QVERIFY2(down != nullptr && down != normal, qPrintable(button->objectName()));
            QVERIFY(button->mouseDown(1, 1));
            QVERIFY2(button->backdrop() == down, qPrintable(button->objectName()));
            button->mouseExit();
            QVERIFY2(button->backdrop() == normal, qPrintable(button->objectName()));
        }
        QVERIFY(!w->projectButtonPushed);
        QVERIFY(!w->deleteButtonPressed);
        // The delete buttons take their normal pictures once a row is selected.
        w->clientListbox->addRow(QStringList(7, QString()));
        w->clientListbox->setSelectedRow(0);
        QVERIFY(w->deleteUserCanvas->backdrop() == Pictures::Userminus48());

        // The lists: ten and seven columns, the hidden ones taking no room.
        QCOMPARE(w->ProjectListBox->columnCount(), 10);
        QCOMPARE(w->ProjectListBox->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(w->clientListbox->columnCount(), 7);
        QCOMPARE(w->clientListbox->selectionMode(), QAbstractItemView::SingleSelection);
        QStringList headings;
        for (int c = 0; c < 6; ++c)
            headings << w->ProjectListBox->horizontalHeaderItem(c)->text();
        QCOMPARE(headings, (QStringList{"Status", "Date", "Inv#", "Client", "Project", "Amount"}));
        headings.clear();
        for (int c = 0; c < 6; ++c)
            headings << w->clientListbox->horizontalHeaderItem(c)->text();
        QCOMPARE(headings, (QStringList{"Company", "First Name", "Last Name", "Email", "Phone", "Address"}));
    }
};

HL_TEST(ManagerFormTest)
#include "tst_manager_form.moc"
