// The sample catalogue's channels as the live lists show them: two addresses and two
// programme lines, now and next, at any hour of the day.
#include "Catalogue.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

class LiveChannelsTest : public QObject
{
    Q_OBJECT
private slots:
    void programmeLines_data();
    void programmeLines();
};

// At 02:00 the current line is still the 22:30 show, which runs until 06:00, the same as at 23:00.
void LiveChannelsTest::programmeLines_data()
{
    QTest::addColumn<QTime>("at");
    QTest::addColumn<QString>("now");
    QTest::addColumn<QString>("next");
    QTest::newRow("morning") << QTime(7, 0) << u"06:00"_s << u"07:30"_s;
    QTest::newRow("the evening's last show") << QTime(23, 0) << u"22:30"_s << u"06:00"_s;
    QTest::newRow("after midnight") << QTime(2, 0) << u"22:30"_s << u"06:00"_s;
}

void LiveChannelsTest::programmeLines()
{
    QFETCH(QTime, at);
    QFETCH(QString, now);
    QFETCH(QString, next);
    const Catalogue catalogue;
    // A fixed date, so only the time of day changes between rows.
    const QDateTime when(QDate(2026, 12, 12), at);
    // Every channel in the catalogue must have two addresses and the now and next lines for the
    // row's time.
    for (const CatalogueChannel &channel : catalogue.channels()) {
        const QJsonObject o = catalogue.channelJson(channel, u"http://127.0.0.1:9"_s, when);
        QCOMPARE(o.value("m3u8").toArray().size(), 2);
        const QJsonArray epgs = o.value("epgs").toArray();
        QCOMPARE(epgs.size(), 2);
        QCOMPARE(epgs.at(0).toObject().value("startTime").toString(), now);
        QCOMPARE(epgs.at(1).toObject().value("startTime").toString(), next);
    }
}

QTEST_GUILESS_MAIN(LiveChannelsTest)
#include "tst_livechannels.moc"
