// Money text, its reading back, and the totals made from it.
#include "app/globals.h"
#include "ledger/money.h"
#include "support/temp_home.h"
#include "support/test_main.h"

#include <QLocale>
#include <QTest>

#include <clocale>

class MoneyTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls init and cleanup around each data row, not just once per slot, so a symbol set
    // by one row cannot reach the next.
    void init() { gCurrency = "$"; }
    void cleanup() { Globals::resetAll(); }

    void formats_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << "$" << 0.0 << "$0.00";
        QTest::newRow("grouping") << "$" << 1250.5 << "$1,250.50";
        QTest::newRow("millions") << "$" << 1234567.891 << "$1,234,567.89";
        QTest::newRow("below one") << "$" << 0.05 << "$0.05";
        QTest::newRow("half a cent up") << "$" << 1.005 << "$1.01";
        QTest::newRow("negative") << "$" << -25.0 << "$-25.00";
        QTest::newRow("negative grouped") << "$" << -1234.5 << "$-1,234.50";
        QTest::newRow("tiny negative is zero") << "$" << -0.001 << "$0.00";
        QTest::newRow("euro") << "€" << 7.0 << "€7.00";
        QTest::newRow("several characters") << "CHF " << 1000.0 << "CHF 1,000.00";
        QTest::newRow("no symbol") << "" << 99.9 << "99.90";
        // The largest amount that reads back, not one digit more.
        QTest::newRow("beyond the largest") << "$" << 1e16 << "$999,999,999,999,999.99";
        QTest::newRow("just past the largest") << "$" << 1e15 << "$999,999,999,999,999.99";
        QTest::newRow("just past the largest, negative") << "$" << -1e15 << "$-999,999,999,999,999.99";
    }
    void formats()
    {
        QFETCH(QString, currency);
        QFETCH(double, amount);
        QFETCH(QString, text);
        gCurrency = currency;
        QCOMPARE(formatMoney(amount), text);
    }

    void readsBack_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<bool>("readable");
        QTest::newRow("money text") << "$"
                                    << "$1,234.50" << qint64(123450) << true;
        QTest::newRow("older symbol") << "$"
                                      << "€7.00" << qint64(700) << true;
        QTest::newRow("several characters") << "$"
                                            << "CHF 1,000.00" << qint64(100000) << true;
        QTest::newRow("no symbol") << "$"
                                   << "12.5" << qint64(1250) << true;
        QTest::newRow("whole number") << "$"
                                      << "12" << qint64(1200) << true;
        QTest::newRow("negative after symbol") << "$"
                                               << "$-1,234.50" << qint64(-123450) << true;
        QTest::newRow("negative before symbol") << "$"
                                                << "-$3.00" << qint64(-300) << true;
        QTest::newRow("negative without symbol") << ""
                                                 << "-3.25" << qint64(-325) << true;
        QTest::newRow("the minus sign of typesetting")
            << "$" << QString(QChar(0x2212)) + "$3.00" << qint64(-300) << true;
        QTest::newRow("leading point") << "$"
                                       << ".5" << qint64(50) << true;
        QTest::newRow("symbol with a point") << "$"
                                             << "kr.5.00" << qint64(500) << true;
        QTest::newRow("a comma ending the symbol, grouping after it") << "kr"
                                                                      << "kr,1,234" << qint64(123400) << true;
        QTest::newRow("form's initial text") << "$"
                                             << "00.00" << qint64(0) << true;
        QTest::newRow("more decimals round") << "$"
                                             << "$2.345" << qint64(235) << true;
        QTest::newRow("decimal comma") << "$"
                                       << "12,5" << qint64(1250) << true;
        QTest::newRow("full stops between groups") << "$"
                                                   << "1.234,50" << qint64(123450) << true;
        QTest::newRow("grouping comma") << "$"
                                        << "1,234" << qint64(123400) << true;
        QTest::newRow("a comma after a leading zero is decimal") << "$"
                                                                 << "$0,125" << qint64(13) << true;
        QTest::newRow("text after") << "$"
                                    << "$12.50 paid" << qint64(1250) << true;
        QTest::newRow("leading decimal comma") << "$"
                                               << ",50" << qint64(50) << true;
        QTest::newRow("leading decimal comma, three decimals") << "$"
                                                               << ",505" << qint64(51) << true;
        QTest::newRow("blank between groups") << "$"
                                              << "1 234,50" << qint64(123450) << true;
        QTest::newRow("no-break blank between groups")
            << "$" << QString::fromUtf8("1\u00a0234,50") << qint64(123450) << true;
        QTest::newRow("apostrophe between groups") << "$"
                                                   << "1'234.50" << qint64(123450) << true;
        QTest::newRow("full stops only between groups") << "$"
                                                        << "12.345.678" << qint64(1234567800) << true;
        QTest::newRow("commas only between groups") << "$"
                                                    << "$1,234,567" << qint64(123456700) << true;
        QTest::newRow("parentheses") << "$"
                                     << "($12.50)" << qint64(-1250) << true;
        QTest::newRow("parentheses after symbol") << "$"
                                                  << "$(1,000.00)" << qint64(-100000) << true;
        QTest::newRow("exponent") << "$"
                                  << "1e3" << qint64(0) << false;
        QTest::newRow("digits after the number") << "$"
                                                 << "$12.50 3" << qint64(0) << false;
        QTest::newRow("two decimal marks") << "$"
                                           << "1.2.3" << qint64(0) << false;
        QTest::newRow("short group") << "$"
                                     << "1,23,456.00" << qint64(0) << false;
        QTest::newRow("blank before two digits") << "$"
                                                 << "1 23" << qint64(0) << false;
        QTest::newRow("grouping after the decimals") << "$"
                                                     << "1.234,567.8" << qint64(0) << false;
        QTest::newRow("largest amount") << "$"
                                        << "$999,999,999,999,999.99" << qint64(99999999999999999) << true;
        QTest::newRow("beyond the largest") << "$"
                                            << "$1,000,000,000,000,000.00" << qint64(0) << false;
        QTest::newRow("empty") << "$"
                               << "" << qint64(0) << false;
        QTest::newRow("just a symbol") << "$"
                                       << "$" << qint64(0) << false;
        QTest::newRow("words") << "$"
                               << "abc" << qint64(0) << false;
        QTest::newRow("absurdly long") << "$"
                                       << "$1234567890123456789" << qint64(0) << false;
        QTest::newRow("the largest") << "$"
                                     << "$999,999,999,999,999.99" << qint64(99999999999999999) << true;
        QTest::newRow("rounds past the largest") << "$"
                                                 << "$999,999,999,999,999.995" << qint64(0) << false;
    }
    void readsBack()
    {
        QFETCH(QString, currency);
        QFETCH(QString, text);
        QFETCH(qint64, cents);
        QFETCH(bool, readable);
        gCurrency = currency;
        bool ok = !readable;
        QCOMPARE(parseMoneyCents(text, &ok), cents);
        QCOMPARE(ok, readable);
        QCOMPARE(parseMoney(text), double(cents) / 100.0);
    }

    void everyFormattedAmountReadsBackToTheCent_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::newRow("$") << "$";
        QTest::newRow("empty") << "";
        QTest::newRow("several") << "EUR ";
        QTest::newRow("pound") << "£";
    }
    void everyFormattedAmountReadsBackToTheCent()
    {
        QFETCH(QString, currency);
        gCurrency = currency;
        for (qint64 c : {qint64(0), qint64(1), qint64(99), qint64(100), qint64(-1), qint64(-100001), qint64(123456789),
                         qint64(99999999999)}) {
            const QString text = formatMoneyCents(c);
            QCOMPARE(parseMoneyCents(text), c);
        }
    }

    // Qt's default locale and the C library's numeric locale are separate settings, so both are
    // switched to German, where the amount would be written 1.234,50.
    void ignoresTheProcessLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const char *old = setlocale(LC_NUMERIC, nullptr);
        // A later setlocale call may overwrite the string behind this pointer, so the name is
        // copied before the locale changes.
        const QByteArray saved = old ? QByteArray(old) : QByteArray("C");
        setlocale(LC_NUMERIC, "de_DE.UTF-8");
        const QString text = formatMoney(1234.5);
        const qint64 back = parseMoneyCents("$1,234.50");
        setlocale(LC_NUMERIC, saved.constData());
        // Both locales are restored before the comparisons, because a failing QCOMPARE returns at
        // once and would leave German settings for the tests that follow.
        QLocale::setDefault(before);
        QCOMPARE(text, QString("$1,234.50"));
        QCOMPARE(back, qint64(123450));
    }

    void sumsAddUpExactly_data()
    {
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("total");
        QTest::newRow("no rows") << "$" << QStringList() << "$0.00";
        QTest::newRow("grouping read back") << "$" << QStringList{"$1,200.00", "$34.50"} << "$1,234.50";
        QTest::newRow("cents that binary sums miss") << "$" << QStringList{"$0.10", "$0.20", "$0.70"} << "$1.00";
        QTest::newRow("many dimes") << "$" << QStringList(QList<QString>(1000, "$0.10")) << "$100.00";
        QTest::newRow("empty cell adds nothing") << "$" << QStringList{"$5.00", ""} << "$5.00";
        QTest::newRow("cells of an older symbol") << "$" << QStringList{"€10.00", "$2.50"} << "$12.50";
        QTest::newRow("no symbol at all") << "" << QStringList{"10.00", "2.50"} << "12.50";
        QTest::newRow("several-character symbol") << "CHF " << QStringList{"CHF 10.00", "CHF 2.50"} << "CHF 12.50";
        QTest::newRow("negative") << "$" << QStringList{"$-5.00", "$2.50"} << "$-2.50";
        QTest::newRow("parentheses subtract") << "$" << QStringList{"($5.00)", "$2.50"} << "$-2.50";
    }
    void sumsAddUpExactly()
    {
        QFETCH(QString, currency);
        QFETCH(QStringList, cells);
        QFETCH(QString, total);
        gCurrency = currency;
        bool overflow = true;
        QCOMPARE(totalMoneyText(cells, &overflow), total);
        QVERIFY(!overflow);
    }

    void sumsBeyondTheLargestAmountStopThereAndSaySo_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("total");
        const QString most = QStringLiteral("$999,999,999,999,999.99");
        QTest::newRow("two of the largest") << QStringList{most, most} << most;
        QTest::newRow("a cent more") << QStringList{most, "$0.01"} << most;
        QTest::newRow("a hundred of them") << QStringList(QList<QString>(100, most)) << most;
        QTest::newRow("negative") << QStringList{"$-999,999,999,999,999.99", "$-1.00"} << "$-999,999,999,999,999.99";
        QTest::newRow("far below the smallest")
            << QStringList(QList<QString>(100, "$-999,999,999,999,999.00")) << "$-999,999,999,999,999.99";
    }
    void sumsBeyondTheLargestAmountStopThereAndSaySo()
    {
        QFETCH(QStringList, cells);
        QFETCH(QString, total);
        gCurrency = QStringLiteral("$");
        bool overflow = false;
        QCOMPARE(totalMoneyText(cells, &overflow), total);
        QVERIFY(overflow);
    }

    // A sum is exact at every step and held only at its end, so the order of
    // the amounts never changes it.
    void sumsDoNotDependOnTheOrderOfTheAmounts_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("held");
        const QString most = QStringLiteral("$999,999,999,999,999.99");
        const QString least = QStringLiteral("$-999,999,999,999,999.99");
        QTest::newRow("two of the largest less one") << QStringList{most, most, least} << most << false;
        QTest::newRow("less one first") << QStringList{least, most, most} << most << false;
        QTest::newRow("a cent over, then back") << QStringList{most, "$0.01", "$-0.01"} << most << false;
        QTest::newRow("three up, one down") << QStringList{most, most, most, least} << most << true;
        QTest::newRow("thousands of large amounts cancelling")
            << (QStringList(QList<QString>(3000, most)) + QStringList(QList<QString>(3000, least))) << "$0.00" << false;
    }
    void sumsDoNotDependOnTheOrderOfTheAmounts()
    {
        QFETCH(QStringList, cells);
        QFETCH(QString, total);
        QFETCH(bool, held);
        gCurrency = QStringLiteral("$");
        for (QStringList order : {cells, QStringList(cells.rbegin(), cells.rend())}) {
            bool overflow = false;
            QCOMPARE(totalMoneyText(order, &overflow), total);
            QCOMPARE(overflow, held);
        }
    }

    void totalTime_data()
    {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QString>("text");
        // 45 + 30 = 75 minutes, of which 60 carry into the hours: 1 + 1 = 2, with 15 left. The
        // expected text has two blanks after "hr.".
        QTest::newRow("carry") << QStringList{"01:45", "0:30"} << "2 hr.  15 min.";
        QTest::newRow("no rows") << QStringList() << "0 hr.  0 min.";
        // Minutes of 60 or more within one cell are accepted and carried in the same way.
        QTest::newRow("sixty minutes") << QStringList{"00:60"} << "1 hr.  0 min.";
        QTest::newRow("seventy-five minutes") << QStringList{"0:75"} << "1 hr.  15 min.";
        QTest::newRow("hours only") << QStringList{"3"} << "3 hr.  0 min.";
        QTest::newRow("third field ignored") << QStringList{"1:30:20"} << "1 hr.  30 min.";
        QTest::newRow("empty cell") << QStringList{"", "00:05"} << "0 hr.  5 min.";
        QTest::newRow("two-digit fields") << QStringList{"10:05", "02:00"} << "12 hr.  5 min.";
        // An unreadable cell counts as zero and does not spoil the rest of the sum.
        QTest::newRow("not a number") << QStringList{"ab:cd", "1:10"} << "1 hr.  10 min.";
        // 10000 times 999999999999999 hours is just under 1e19, past the largest qint64, so the
        // hours stay at that maximum instead of wrapping to a negative number.
        QTest::newRow("sum beyond a whole number stops there")
            << QStringList(QList<QString>(10000, "999999999999999:00")) << "9223372036854775807 hr.  0 min.";
    }
    void totalTime()
    {
        QFETCH(QStringList, times);
        QFETCH(QString, text);
        QCOMPARE(totalTimeText(times), text);
    }
};

// Because the Q_OBJECT class is defined in a .cpp file, its generated .moc file has to be included
// here, after the class.
HL_TEST(MoneyTest)
#include "tst_money.moc"
