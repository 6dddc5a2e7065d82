/*
 * Tests the AppManager singleton. It checks the state before and after prepareData, that calling
 * prepareData again clears every container and flag but one, and that instance() gives every
 * thread the same object. All tests share one process-wide instance, so they depend on running in
 * their declared order. The helpers gather the flags other than the screen orientation and check
 * that every container is empty.
 */
#include "AppManager.h"

#include <QTest>
#include <QThread>

#include <memory>
#include <vector>

class AppManagerTest : public QObject
{
    Q_OBJECT
private slots:
    void beforePrepareData(); // must run first: nothing else may touch the instance before
    void afterPrepareData();
    void prepareDataAgainResetsEverything();
    void oneInstanceAcrossThreads();
};

namespace {

// Every flag except isScreenPortrait, which prepareData turns on.
QList<bool> otherFlags(const AppManager &m)
{
    return {m.isUserLogin, m.isThirdLogin, m.isHandRotationLangscape, m.isHandRotationPortrait, m.isPlayVideoChange,
            m.isBeamoPlay, m.isMoviePlay,  m.isUserComment,           m.isCustomItemChange,     m.isHistoryChange,
            m.isShake};
}

void verifyEmpty(const AppManager &m)
{
    QVERIFY(m.urlDictionary.isEmpty());
    QVERIFY(m.tagsArray.isEmpty());
    QVERIFY(m.tagsUrlArray.isEmpty());
    QVERIFY(m.tagsDictionary.isEmpty());
    QVERIFY(m.itemDictionary.isEmpty());
    QVERIFY(m.allFilerDictionary.isEmpty());
    QVERIFY(m.cateListDict.isEmpty());
    QVERIFY(m.starNameArray.isEmpty());
}

// Empty containers, no user, no dongle, every flag but the portrait hold off.
void verifyFresh(const AppManager &m, bool portrait)
{
    verifyEmpty(m);
    QCOMPARE(m.isScreenPortrait, portrait);
    QVERIFY(!otherFlags(m).contains(true));
    // isNull, not isEmpty: these strings must be unset, not just empty.
    QVERIFY(m.accessToken.isNull());
    QVERIFY(m.ipString.isNull());
    QVERIFY(!m.userLoginModel);
}

} // namespace

void AppManagerTest::beforePrepareData()
{
    AppManager &m = AppManager::instance();
    QCOMPARE(&AppManager::instance(), &m);
    // Before prepareData, the portrait flag is off like everything else.
    verifyFresh(m, false);
}

void AppManagerTest::afterPrepareData()
{
    AppManager &m = AppManager::instance();
    m.prepareData();
    // prepareData turns on portrait only, leaving the containers empty and the other flags off.
    verifyFresh(m, true);
}

void AppManagerTest::prepareDataAgainResetsEverything()
{
    AppManager &m = AppManager::instance();
    m.prepareData();
    // Every container gets an entry and every flag is set opposite to its fresh value, so each
    // reset is checked.
    m.urlDictionary.insert("video.q", "http://127.0.0.1/api/v1/video/q.json");
    m.tagsArray << "武侠";
    m.tagsUrlArray << "http://127.0.0.1/tag/1";
    m.tagsDictionary.insert("武侠", "http://127.0.0.1/tag/1");
    m.itemDictionary.insert("film", {"全部"});
    m.allFilerDictionary.insert("film", {});
    m.cateListDict.insert("movie", {});
    m.starNameArray << "某人";
    m.isScreenPortrait = false;
    m.isUserLogin = m.isThirdLogin = m.isShake = m.isBeamoPlay = m.isHistoryChange = true;
    m.isHandRotationLangscape = m.isHandRotationPortrait = m.isPlayVideoChange = true;
    m.isCustomItemChange = m.isUserComment = true;
    m.isMoviePlay = true;

    m.prepareData();
    verifyEmpty(m);
    QVERIFY(m.isScreenPortrait);
    QVERIFY(m.isMoviePlay); // prepareData leaves this one flag as it is
    // isMoviePlay is cleared by hand so the remaining flags can be checked as all off.
    m.isMoviePlay = false;
    QVERIFY(!otherFlags(m).contains(true));
}

void AppManagerTest::oneInstanceAcrossThreads()
{
    // Eight slots; each thread writes only its own index, so no two threads touch the same
    // element.
    QList<AppManager *> seen(8, nullptr);
    std::vector<std::unique_ptr<QThread>> threads;
    for (int i = 0; i < seen.size(); ++i)
        threads.emplace_back(QThread::create([&seen, i] { seen[i] = &AppManager::instance(); }));
    for (const auto &t : threads)
        t->start();
    // All threads are joined before seen is read, so every write is complete.
    for (const auto &t : threads)
        t->wait();
    for (AppManager *p : seen)
        QCOMPARE(p, &AppManager::instance());
}

QTEST_GUILESS_MAIN(AppManagerTest)
#include "tst_appmanager.moc"
