// A project whose invoice number holds "|" would be saved under a name of
// more than five fields, which reads back as another project: the save is
// refused and the project's file stays as it was.
#include "app/globals.h"
#include "app/list_box.h"
#include "project/session_window.h"
#include "support/project_window.h"
#include "support/scripted_dialogs.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTest>

class NameFieldsTest : public QObject {
    Q_OBJECT
private slots:
    void anInvoiceNumberWithABarIsNotSavedUnderAnotherName()
    {
        TempHome home;
        home.makeProgramFolders();
        const QString name = "0|2024-03-05|Acme|Website|7";
        const QByteArray content = Fixture::lines({"#####", "0", "7|8", "$0.00", "#####", "", "#####", "50.00"});
        const QString path = Fixture::write(gHRLFolder + "/" + name, content);
        QPointer<SessionWindow> w = openProjectWindow(path);
        ScriptedDialogs dialogs;
        dialogs.message("could not be saved");
        QTest::mouseClick(w->endButton, Qt::LeftButton);   // a change: a session row
        QVERIFY2(dialogs.ok(), dialogs.failures());
        QVERIFY(dialogs.seen().first().explanation.contains("\"|\""));
        QCOMPARE(w->sessionBox->rowCount(), 1);
        QCOMPARE(QDir(gHRLFolder).entryList(QDir::Files), QStringList{name});
        QCOMPARE(Fixture::read(path), content);

        ScriptedDialogs closing;
        closing.confirm("could not be saved", true);   // close without saving
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY2(closing.ok(), closing.failures());
        QCOMPARE(QDir(gHRLFolder).entryList(QDir::Files), QStringList{name});
        QCOMPARE(Fixture::read(path), content);
    }
};

HL_TEST(NameFieldsTest)
#include "tst_name_fields.moc"
