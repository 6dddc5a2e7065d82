/*
 * Checks the Bonjour layer on top of the FakeBonjour back-end. BonjourBatch turns found and
 * all-for-now events into one report per service with a more-coming flag. BonjourBrowser passes
 * those reports on through the event loop until it is stopped or destroyed. BonjourResolve ends
 * with one resolved or one failed signal and runs on the TestClock. Each fake object lives only
 * inside the test function that makes it.
 */
#include "Bonjour.h"
#include "FakeBonjour.h"
#include "Fixtures.h"
#include "Scheduler.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

// The browser and resolve in front of whatever back-end is installed, and how avahi's "all for
// now" becomes the batch flag. avahi itself is tried in cast_airplaymdns.
class BonjourTest : public QObject
{
    Q_OBJECT
private slots:
    void batchEndsWhereAllForNowSays_data();
    void batchEndsWhereAllForNowSays();
    void browserReportsBatchesUntilStopped();
    void browserDestroyedMidBatchHearsNoMore();
    void resolveFailsAtItsTimeOutOnce();
    void resolveReportsItsAddressOnce();
    void destroyedResolveIsAbandoned();
};

void BonjourTest::batchEndsWhereAllForNowSays_data()
{
    // "*" is avahi's "all for now"; a report shows "+" when more are coming, "-" at a batch end.
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("reports");
    // Each service is held until the next event shows whether it was last, so the final one before
    // "*" gets "-".
    QTest::newRow("one burst") << QStringList{"a", "b", "c", "*"} << QStringList{"a+", "b+", "c-"};
    QTest::newRow("one service") << QStringList{"a", "*"} << QStringList{"a-"};
    QTest::newRow("nothing new shows nothing") << QStringList{"*", "*"} << QStringList{};
    // The second "*" finds nothing held, so it reports nothing.
    QTest::newRow("a second all for now adds nothing") << QStringList{"a", "b", "*", "*"} << QStringList{"a+", "b-"};
    // After the first "*", each later service is its own batch, so each is reported at once with
    // "-".
    QTest::newRow("later reports end their own batch")
        << QStringList{"a", "*", "b", "c"} << QStringList{"a-", "b-", "c-"};
    // b is never reported, because without "*" nothing tells whether more are coming; a is
    // reported once b arrives.
    QTest::newRow("held until all for now") << QStringList{"a", "b"} << QStringList{"a+"};
}

void BonjourTest::batchEndsWhereAllForNowSays()
{
    QFETCH(QStringList, events);
    QFETCH(QStringList, reports);
    QStringList seen;
    BonjourBatch batch(
        [&seen](const BonjourService &service, bool moreComing) { seen << service.name + (moreComing ? u'+' : u'-'); });
    for (const QString &event : events) {
        if (event == u'*')
            batch.allForNow();
        else
            batch.found(BonjourService{event, "_airplay._tcp", "local", 1});
    }
    QCOMPARE(seen, reports);
}

void BonjourTest::browserReportsBatchesUntilStopped()
{
    FakeBonjour bonjour;
    BonjourBrowser browser;
    QStringList seen;
    connect(&browser, &BonjourBrowser::serviceFound, this,
            [&seen](const BonjourService &service, bool more) { seen << service.name + (more ? u'+' : u'-'); });
    browser.searchForServices("_airplay._tcp");
    QCOMPARE(bonjour.runningBrowses(), 1);
    // Two services in one announcement form one batch: the first carries "+" and the last "-".
    bonjour.announce({"客厅电视", "Beamo-Sample"});
    QVERIFY(seen.isEmpty()); // reports come from the event loop
    QTRY_COMPARE(seen, QStringList({"客厅电视+", "Beamo-Sample-"}));
    // This type was not searched for, so only Kitchen adds to the count.
    bonjour.announce({"Bedroom"}, "_http._tcp"); // another type
    bonjour.announce({"Kitchen"});
    QTRY_COMPARE(seen.size(), 3);
    QCOMPARE(seen.last(), "Kitchen-");

    browser.stop();
    QCOMPARE(bonjour.runningBrowses(), 0);
    bonjour.announce({"Study"});
    // Gives a late report the chance to arrive, so the unchanged count shows that stop() really
    // silenced the browser.
    QVERIFY(TestSupport::waitQuiet([&seen] { return seen.size(); }));
    QCOMPARE(seen.size(), 3);
}

void BonjourTest::browserDestroyedMidBatchHearsNoMore()
{
    FakeBonjour bonjour;
    auto browser = std::make_unique<BonjourBrowser>();
    int reports = 0;
    connect(browser.get(), &BonjourBrowser::serviceFound, this, [&] {
        ++reports;
        // The browser is destroyed inside its own signal, so b and c must reach no one and the
        // back-end browse must end.
        browser.reset();
    });
    browser->searchForServices("_airplay._tcp");
    bonjour.announce({"a", "b", "c"});
    QTRY_VERIFY(!browser);
    QVERIFY(TestSupport::waitQuiet([&reports] { return reports; }));
    QCOMPARE(reports, 1);
    QCOMPARE(bonjour.runningBrowses(), 0);
}

void BonjourTest::resolveFailsAtItsTimeOutOnce()
{
    TestClock clock;
    FakeBonjour bonjour;
    bonjour.setAddress("TV", {"TV.local.", 7000, "127.0.0.1"});
    // Holding answers leaves the time-out as the only way for this resolve to finish.
    bonjour.holdResolves(true);
    BonjourResolve resolve({"TV", "_airplay._tcp", "local", 1});
    QSignalSpy failed(&resolve, &BonjourResolve::failed);
    QSignalSpy resolved(&resolve, &BonjourResolve::resolved);
    resolve.start(20);
    QCOMPARE(bonjour.pendingResolves(), 1);
    // Just short of the 20 passed to start, so failed must not have fired yet.
    clock.advance(19.9);
    QCOMPARE(failed.count(), 0);
    clock.advance(0.1);
    QCOMPARE(failed.count(), 1);
    QCOMPARE(bonjour.pendingResolves(), 0); // the back-end's resolve was ended
    // An answer that arrives after the failure must not also raise resolved.
    bonjour.releaseResolves();
    QVERIFY(TestSupport::waitQuiet([&] { return resolved.count() + failed.count(); }));
    // Advancing well past the time-out again checks that failed does not fire a second time.
    clock.advance(30);
    QCOMPARE(resolved.count(), 0);
    QCOMPARE(failed.count(), 1);
}

void BonjourTest::resolveReportsItsAddressOnce()
{
    TestClock clock;
    FakeBonjour bonjour;
    // The host name differs from the service name, so the result must come from the back-end's
    // address.
    bonjour.setAddress("TV", {"Living-Room-TV.local.", 7000, "127.0.0.1"});
    BonjourResolve resolve({"TV", "_airplay._tcp", "local", 1});
    QSignalSpy failed(&resolve, &BonjourResolve::failed);
    QSignalSpy resolved(&resolve, &BonjourResolve::resolved);
    resolve.start(20);
    QTRY_COMPARE(resolved.count(), 1);
    // The BonjourAddress is the first argument of the first resolved emission.
    const auto address = resolved.first().first().value<BonjourAddress>();
    QCOMPARE(address.hostName, "Living-Room-TV.local.");
    QCOMPARE(address.port, quint16(7000));
    QCOMPARE(address.ipv4, "127.0.0.1");
    clock.advance(30); // the time-out was cancelled
    QCOMPARE(failed.count(), 0);
    QVERIFY(!resolve.isRunning());
}

void BonjourTest::destroyedResolveIsAbandoned()
{
    TestClock clock;
    FakeBonjour bonjour;
    bonjour.holdResolves(true);
    auto resolve = std::make_unique<BonjourResolve>(BonjourService{"TV", "_airplay._tcp", "local", 1});
    resolve->start(20);
    // The back-end was asked once, by service name.
    QCOMPARE(bonjour.resolveRequests(), QStringList{"TV"});
    QCOMPARE(bonjour.pendingResolves(), 1);
    // Destroying a running resolve must end the back-end's pending resolve.
    resolve.reset();
    QCOMPARE(bonjour.pendingResolves(), 0);
    clock.advance(30); // its time-out went with it
}

QTEST_GUILESS_MAIN(BonjourTest)
#include "tst_bonjour.moc"
