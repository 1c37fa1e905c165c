// The hourly rate read at its full value, and the amount of a session
// rounded once, to the cent.
#include "app/globals.h"
#include "ledger/money.h"
#include "project/stopwatch.h"
#include "support/test_main.h"

#include <QTest>

class RateReadingTest : public QObject {
    Q_OBJECT
private slots:
    void init() { gCurrency = "$"; }
    void cleanup() { Globals::resetAll(); }

    void readsEveryDecimal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("ok");
        QTest::newRow("three decimals") << "33.333" << 33.333 << true;
        QTest::newRow("below one") << "0.75" << 0.75 << true;
        QTest::newRow("an eighth") << "0.125" << 0.125 << true;
        QTest::newRow("a lone point before three digits") << "12.345" << 12.345 << true;
        QTest::newRow("decimal comma") << "85,5" << 85.5 << true;
        QTest::newRow("decimal comma, three decimals") << "0,125" << 0.125 << true;
        QTest::newRow("whole") << "50" << 50.0 << true;
        QTest::newRow("two decimals") << "30.00" << 30.0 << true;
        QTest::newRow("grouped") << "1,234.5678" << 1234.5678 << true;
        QTest::newRow("grouped, decimal comma") << "1.234,5678" << 1234.5678 << true;
        QTest::newRow("a lone comma before three digits groups") << "1,234" << 1234.0 << true;
        QTest::newRow("symbol") << "$45.50" << 45.5 << true;
        QTest::newRow("leading decimal mark") << ".75" << 0.75 << true;
        QTest::newRow("negative") << "-2.5" << -2.5 << true;
        QTest::newRow("more digits than cents hold") << "1234567890123456.5" << 1234567890123456.5 << true;
        QTest::newRow("empty") << "" << 0.0 << false;
        QTest::newRow("no number") << "abc" << 0.0 << false;
        QTest::newRow("marks in doubt") << "1.2.3" << 0.0 << false;
        QTest::newRow("digits after the number") << "1e3" << 0.0 << false;
    }
    void readsEveryDecimal()
    {
        QFETCH(QString, text);
        QFETCH(double, rate);
        QFETCH(bool, ok);
        bool read = !ok;
        QCOMPARE(parseRate(text, &read), rate);
        QCOMPARE(read, ok);
    }

    // Rate times time, rounded once: three hours at 33.333 bill $100.00,
    // where a rate rounded to the cent first would bill $99.99.
    void theAmountIsRoundedOnce_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("hours");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("amount");
        QTest::newRow("33.333 for 3 h") << "33.333" << 3 << 0 << "$100.00";
        QTest::newRow("0.125 for 3 h") << "0.125" << 3 << 0 << "$0.38";
        QTest::newRow("12.345 for 3 h") << "12.345" << 3 << 0 << "$37.04";
        QTest::newRow("0.75 for 3 h") << "0.75" << 3 << 0 << "$2.25";
        QTest::newRow("85,5 for 1 h 30") << "85,5" << 1 << 30 << "$128.25";
        QTest::newRow("33.333 for 0 h 20") << "33.333" << 0 << 20 << "$11.11";
    }
    void theAmountIsRoundedOnce()
    {
        QFETCH(QString, rate);
        QFETCH(int, hours);
        QFETCH(int, minutes);
        QFETCH(QString, amount);
        QCOMPARE(formatMoney(Stopwatch::amount(parseRate(rate), hours, minutes)), amount);
    }
};

HL_TEST(RateReadingTest)
#include "tst_rate_reading.moc"
