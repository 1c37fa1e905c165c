// The stopwatch's arithmetic, the billing of a session, the rate guard,
// status codes and the header colour rules, without a window.
#include "project/session_window.h"
#include "project/status.h"
#include "project/stopwatch.h"
#include "support/test_main.h"

#include <QTest>

class SessionStopwatchTest : public QObject {
    Q_OBJECT
private slots:
    void displayShowsHoursMinutesSeconds_data()
    {
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<QString>("h");
        QTest::addColumn<QString>("m");
        QTest::addColumn<QString>("s");
        QTest::newRow("zero") << qint64(0) << "00"
                              << "00"
                              << "00";
        QTest::newRow("3725 s") << qint64(3725) << "01"
                                << "02"
                                << "05";
        QTest::newRow("59 s") << qint64(59) << "00"
                              << "00"
                              << "59";
        QTest::newRow("100 hours") << qint64(360000) << "100"
                                   << "00"
                                   << "00";
    }
    void displayShowsHoursMinutesSeconds()
    {
        QFETCH(qint64, elapsed);
        const Stopwatch::Display d = Stopwatch::display(elapsed);
        QTEST(d.hours, "h");
        QTEST(d.minutes, "m");
        QTEST(d.seconds, "s");
    }

    void elapsedIsTakenInWholeSeconds()
    {
        // 119 ticks are 1.98 s: one whole second since a start at 0.
        QCOMPARE(Stopwatch::elapsedSeconds(119, 0, 0), qint64(1));
        // The first argument counts ticks, 60 to the second, while the start and the paused time
        // are in seconds: 42000 / 60 - 100 - 30 = 570.
        QCOMPARE(Stopwatch::elapsedSeconds(60 * 700, 100, 30), qint64(570));
    }

    void billedTime_data()
    {
        QTest::addColumn<qint64>("minTime");
        QTest::addColumn<QString>("display");   // hh:mm:ss as shown
        QTest::addColumn<QString>("time");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("no minimum, 59:30 rounds to 60") << qint64(0) << "00:59:30"
                                                        << "00:60" << qint64(0) << qint64(60);
        QTest::newRow("no minimum, 29 s rounds down") << qint64(0) << "01:02:29"
                                                      << "01:02" << qint64(1) << qint64(2);
        QTest::newRow("no minimum, nothing timed") << qint64(0) << "00:00:00"
                                                   << "00:00" << qint64(0) << qint64(0);
        QTest::newRow("15, short session raised") << qint64(15) << "00:07:10"
                                                  << "00:15" << qint64(0) << qint64(15);
        QTest::newRow("15, over the minimum") << qint64(15) << "00:20:40"
                                              << "00:21" << qint64(0) << qint64(21);
        QTest::newRow("15, hours") << qint64(15) << "01:05:00"
                                   << "01:05" << qint64(1) << qint64(5);
        QTest::newRow("60, 20 min bills one hour") << qint64(60) << "00:20:00"
                                                   << "01:00" << qint64(1) << qint64(0);
        QTest::newRow("60, 59:30 is the minimum") << qint64(60) << "00:59:30"
                                                  << "00:60" << qint64(0) << qint64(60);
        QTest::newRow("90, 45 min bills 90") << qint64(90) << "00:45:00"
                                             << "01:30" << qint64(1) << qint64(30);
        QTest::newRow("90, 10 min bills 90") << qint64(90) << "00:10:00"
                                             << "01:30" << qint64(1) << qint64(30);
        QTest::newRow("90, 65 min bills 90") << qint64(90) << "01:05:00"
                                             << "01:30" << qint64(1) << qint64(30);
        QTest::newRow("90, 2 h stays") << qint64(90) << "02:00:00"
                                       << "02:00" << qint64(2) << qint64(0);
        QTest::newRow("30, hours not raised") << qint64(30) << "02:00:10"
                                              << "02:00" << qint64(2) << qint64(0);
        QTest::newRow("150 written in hours") << qint64(150) << "00:01:00"
                                              << "02:30" << qint64(2) << qint64(30);
        QTest::newRow("100 hours") << qint64(0) << "100:00:00"
                                   << "100:00" << qint64(100) << qint64(0);
    }
    void billedTime()
    {
        QFETCH(qint64, minTime);
        QFETCH(QString, display);
        const QStringList p = display.split(':');
        const Stopwatch::Billed b = Stopwatch::billedTime(p[0], p[1], p[2], minTime);
        QTEST(b.time, "time");
        QTEST(b.hours, "hours");
        QTEST(b.minutes, "minutes");
    }

    void amountFollowsTheBilledTime_data()
    {
        QTest::addColumn<double>("rate");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<double>("amount");
        // The amounts follow rate * (hours + minutes / 60), so the uncarried 0 h 60 min that
        // billedTime can return costs the same as one hour; 2:15 at 80 is 80 * 2.25 = 180.
        QTest::newRow("60 min at 60") << 60.0 << qint64(0) << qint64(60) << 60.0;
        QTest::newRow("2 min at 60") << 60.0 << qint64(0) << qint64(2) << 2.0;
        QTest::newRow("15 min at 40") << 40.0 << qint64(0) << qint64(15) << 10.0;
        QTest::newRow("1:30 at 40") << 40.0 << qint64(1) << qint64(30) << 60.0;
        QTest::newRow("2:15 at 80") << 80.0 << qint64(2) << qint64(15) << 180.0;
    }
    void amountFollowsTheBilledTime()
    {
        QFETCH(double, rate);
        QFETCH(qint64, hours);
        QFETCH(qint64, minutes);
        QFETCH(double, amount);
        // A fraction such as 2/60 has no exact double, so the amounts are compared with a small
        // tolerance.
        QVERIFY(qAbs(Stopwatch::amount(rate, hours, minutes) - amount) < 1e-9);
    }

    void sessionTimeIsReadByItsFirstTwoFields_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("1:30") << "1:30" << qint64(1) << qint64(30);
        QTest::newRow("00:60") << "00:60" << qint64(0) << qint64(60);
        QTest::newRow("third field ignored") << "2:15:40" << qint64(2) << qint64(15);
        // A missing or unreadable field counts as 0 rather than as an error.
        QTest::newRow("hours only") << "3" << qint64(3) << qint64(0);
        QTest::newRow("not a time") << "abc" << qint64(0) << qint64(0);
        QTest::newRow("empty") << "" << qint64(0) << qint64(0);
    }
    void sessionTimeIsReadByItsFirstTwoFields()
    {
        QFETCH(QString, text);
        const Stopwatch::Duration d = Stopwatch::readSessionTime(text);
        QTEST(d.hours, "hours");
        QTEST(d.minutes, "minutes");
    }

    void rateGuardDropsLeadingNonDigits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("dollar") << "$45.50"
                                << "45.50";
        QTest::newRow("leading point") << ".75"
                                       << "75";
        QTest::newRow("plain") << "4.5"
                               << "4.5";
        QTest::newRow("blank and minus") << " -3"
                                         << "3";
        QTest::newRow("letters after a digit stay") << "4a,b"
                                                    << "4a,b";
        QTest::newRow("nothing left") << "abc"
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void rateGuardDropsLeadingNonDigits()
    {
        QFETCH(QString, typed);
        QTEST(Stopwatch::guardRate(typed), "kept");
    }

    void statusCodes()
    {
        QCOMPARE(Status::captions(), QStringList({"In Progress", "On Hold", "Invoice Sent", "Overdue", "Paid"}));
        QCOMPARE(Status::codeFromText("4"), 4);
        QCOMPARE(Status::codeFromText("0"), 0);
        // A code is the position of its caption in the list, written as a single digit. Past the
        // last index, with a leading zero or empty, the text gives -1; a code without a caption
        // gives an empty string.
        QCOMPARE(Status::codeFromText("5"), -1);
        QCOMPARE(Status::codeFromText("04"), -1);
        QCOMPARE(Status::codeFromText(""), -1);
        QCOMPARE(Status::caption(7), QString());
    }

    void headerColours_data()
    {
        QTest::addColumn<QColor>("header");
        QTest::addColumn<QColor>("panel");
        QTest::addColumn<bool>("white");
        QTest::newRow("black") << QColor(0, 0, 0) << QColor(40, 40, 40) << true;
        QTest::newRow("blue") << QColor(63, 168, 200) << QColor(103, 208, 240) << true;
        // White text is used while red + green + blue stays below 450, so 449 and 450 stand on
        // either side of the limit. The panel is 40 lighter in each component, with 255 as the
        // ceiling: 250, 230, 10 gives 255, 255, 50.
        QTest::newRow("sum 449") << QColor(149, 150, 150) << QColor(189, 190, 190) << true;
        QTest::newRow("sum 450") << QColor(150, 150, 150) << QColor(190, 190, 190) << false;
        QTest::newRow("bright components clamp") << QColor(250, 230, 10) << QColor(255, 255, 50) << false;
        QTest::newRow("white") << QColor(255, 255, 255) << QColor(255, 255, 255) << false;
    }
    void headerColours()
    {
        QFETCH(QColor, header);
        QTEST(SessionWindow::panelColour(header), "panel");
        QTEST(SessionWindow::headerTextWhite(header), "white");
    }
};

HL_TEST(SessionStopwatchTest)
#include "tst_session_stopwatch.moc"
