/*
 * Tests NotificationCenter::defaultCenter() in four areas: posts from worker threads, observers
 * destroyed before delivery, the optional sender filter, and changes to the observer list made
 * during a delivery. A post made on a worker is queued and runs on the main thread. A destroyed
 * observer is skipped and dropped from the registry. All the tests share the one default center,
 * so each registers observers on QObjects of its own, and those observers go away when they are
 * destroyed or removed.
 */
#include "NotificationCenter.h"

#include <QTest>
#include <QThread>

#include <memory>

class NotificationCenterTest : public QObject
{
    Q_OBJECT
private slots:
    void workerPostReachesObserverOnMainThread();
    void destroyedObserverIsNeverCalled_data();
    void destroyedObserverIsNeverCalled();
    void objectFilter_data();
    void objectFilter();
    void observersChangedDuringDelivery();
};

namespace {

NotificationCenter &center()
{
    return NotificationCenter::defaultCenter();
}

// The lambda captures its arguments by reference, which holds because wait() returns only after
// the worker has ended; the post is made with no sender.
void postFromWorker(const QString &name, const QVariantMap &userInfo = {})
{
    std::unique_ptr<QThread> worker(QThread::create([&] { center().post(name, nullptr, userInfo); }));
    worker->start();
    worker->wait();
}

} // namespace

void NotificationCenterTest::workerPostReachesObserverOnMainThread()
{
    QObject observer;
    QThread *calledOn = nullptr;
    QVariantMap received;
    center().addObserver(&observer, "showTimeOut", [&](const Notification &note) {
        calledOn = QThread::currentThread();
        received = note.userInfo;
    });
    postFromWorker("showTimeOut", {{"seconds", 17}});
    // The worker has already finished, so the callback can only be waiting in the main thread's
    // queue.
    QVERIFY(!calledOn); // queued: nothing runs on the worker
    QTRY_VERIFY(calledOn);
    QCOMPARE(calledOn, qApp->thread());
    QCOMPARE(received.value("seconds").toInt(), 17);
}

void NotificationCenterTest::destroyedObserverIsNeverCalled_data()
{
    QTest::addColumn<bool>("fromWorker");
    QTest::newRow("posted on the main thread after the observer went") << false;
    QTest::newRow("queued from a worker, observer gone before delivery") << true;
}

// In the worker row the post is queued before the observer is destroyed, so it must be skipped at
// delivery time, not when posted; the survivor's call proves the delivery happened.
void NotificationCenterTest::destroyedObserverIsNeverCalled()
{
    QFETCH(bool, fromWorker);
    int called = 0;
    auto observer = std::make_unique<QObject>();
    QObject survivor;
    bool survivorCalled = false;
    center().addObserver(observer.get(), "showWebErrorAlertView", [&](const Notification &) { ++called; });
    center().addObserver(&survivor, "showWebErrorAlertView", [&](const Notification &) { survivorCalled = true; });

    if (fromWorker) {
        postFromWorker("showWebErrorAlertView");
        observer.reset();
    } else {
        observer.reset();
        center().post("showWebErrorAlertView");
    }
    QTRY_VERIFY(survivorCalled);
    QCOMPARE(called, 0);
    // Only the survivor remains registered, so a destroyed observer is also removed from the
    // registry.
    QCOMPARE(center().observerCount("showWebErrorAlertView"), 1);
}

void NotificationCenterTest::objectFilter_data()
{
    QTest::addColumn<bool>("filterOnA");
    QTest::addColumn<int>("postedBy"); // 0 nobody, 1 A, 2 B
    QTest::addColumn<bool>("called");
    QTest::newRow("no filter, no sender") << false << 0 << true;
    QTest::newRow("no filter, any sender") << false << 2 << true;
    QTest::newRow("filter, its sender") << true << 1 << true;
    QTest::newRow("filter, another sender") << true << 2 << false;
    QTest::newRow("filter, no sender") << true << 0 << false;
}

void NotificationCenterTest::objectFilter()
{
    QFETCH(bool, filterOnA);
    QFETCH(int, postedBy);
    QFETCH(bool, called);
    QObject observer, a, b;
    bool wasCalled = false;
    center().addObserver(
        &observer, "accountUpdated", [&](const Notification &) { wasCalled = true; }, filterOnA ? &a : nullptr);
    // postedBy indexes this array: with a filter on a, posting with nullptr (row "filter, no
    // sender") does not call the observer.
    QObject *senders[] = {nullptr, &a, &b};
    center().post("accountUpdated", senders[postedBy]);
    QCOMPARE(wasCalled, called);
}

// First's handler removes "removed", destroys "destroyed" and adds "added"; removal and
// destruction take effect within the same delivery, while the addition waits for the next post,
// and "self" removes itself after its one call.
void NotificationCenterTest::observersChangedDuringDelivery()
{
    QObject first, removed, self, added;
    auto destroyed = std::make_unique<QObject>();
    QStringList calls;
    center().addObserver(&first, "note", [&](const Notification &) {
        calls << "first";
        center().removeObserver(&removed);
        destroyed.reset();
        center().addObserver(&added, "note", [&](const Notification &) { calls << "added"; });
    });
    center().addObserver(&removed, "note", [&](const Notification &) { calls << "removed"; });
    center().addObserver(destroyed.get(), "note", [&](const Notification &) { calls << "destroyed"; });
    center().addObserver(&self, "note", [&](const Notification &) {
        calls << "self";
        center().removeObserver(&self, "note");
    });

    center().post("note");
    QCOMPARE(calls, QStringList({"first", "self"}));
    calls.clear();
    // Without this, first's handler would run again on the next post and register added a second
    // time.
    center().removeObserver(&first);
    center().post("note");
    QCOMPARE(calls, QStringList({"added"})); // registered during the first delivery, called from the next
    center().removeObserver(&added);
    // Every observer of "note" is gone, so the shared center is left empty for other tests.
    QCOMPARE(center().observerCount("note"), 0);
}

QTEST_GUILESS_MAIN(NotificationCenterTest)
#include "tst_notificationcenter.moc"
