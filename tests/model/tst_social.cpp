/*
 * Checks the social sign-in record models and AuthListCache, the account list kept in one file
 * under the temporary directory. init deletes that file before every test, so each test starts
 * without one. genderAndAvatar runs once per row of its _data table and reads the same JSON
 * through both QQLoginInfoModel and SinaLoginInfoModel. The cache tests work through
 * updateAccount, read and write on the one shared path.
 */
#include "AppPaths.h"
#include "FileUtil.h"
#include "ModelFixtures.h"
#include "SocialModels.h"

#include <QFile>
#include <QTest>

using namespace ModelFixtures;

// The social sign-in records and the account cache the share component's events update.
class SocialTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each test. Without the removal, a list written by an earlier test would change
    // the counts the next test expects, such as the single entry after updateAccount on a missing
    // file.
    void init() { QFile::remove(AuthListCache::path()); }
    void genderAndAvatar_data();
    void genderAndAvatar();
    void accountUpdateCreatesMissingFile();
    void accountUpdateChangesFirstOfItsType();
    void unreadableCacheIsReplaced();
};

void SocialTest::genderAndAvatar_data()
{
    QTest::addColumn<QJsonValue>("info");
    QTest::addColumn<bool>("qqMale");
    QTest::addColumn<bool>("sinaMale");
    // Each row gives one gender dictionary and the expected isMale of both models. The two models
    // accept different gender texts, so a text that makes one model male leaves the other false.
    QTest::newRow("qq male") << json(R"({"gender": "男"})") << true << false;
    QTest::newRow("sina male") << json(R"({"gender": "m"})") << false << true;
    QTest::newRow("female") << json(R"({"gender": "f"})") << false << false;
    // A missing key and, in the next row, a JSON null must both read as not male in both models.
    QTest::newRow("no gender") << json("{}") << false << false;
    QTest::newRow("null gender") << json(R"({"gender": null})") << false << false;
}

void SocialTest::genderAndAvatar()
{
    QFETCH(QJsonValue, info);
    QFETCH(bool, qqMale);
    QFETCH(bool, sinaMale);
    QCOMPARE(QQLoginInfoModel(info).isMale(), qqMale);
    QCOMPARE(SinaLoginInfoModel(info).isMale(), sinaMale);
    // No avatar address in the dictionary: the empty text is sent.
    QCOMPARE(QQLoginInfoModel(info).figureurl_qq_1, text(""));
    QCOMPARE(SinaLoginInfoModel(info).avatar_hd, text(""));
}

void SocialTest::accountUpdateCreatesMissingFile()
{
    AuthListCache::updateAccount(AuthListCache::SinaWeibo, "微博昵称");
    // The cache lives under the temporary directory and is written as a binary property list,
    // whose content begins with the bplist00 header.
    QVERIFY(AuthListCache::path().startsWith(AppPaths::tmp()));
    QVERIFY(FileUtil::read(AuthListCache::path())->startsWith("bplist00"));
    const QVariantList accounts = AuthListCache::read();
    QCOMPARE(accounts.size(), 1);
    const QVariantMap account = accounts.first().toMap();
    // SinaWeibo is stored as type 1 and read back as a 64-bit integer. A newly created entry also
    // gets the platform's title.
    QCOMPARE(account.value("type").toLongLong(), 1);
    QCOMPARE(account.value("username").toString(), QString("微博昵称"));
    QCOMPARE(account.value("title").toString(), AuthListCache::platformTitle(AuthListCache::SinaWeibo));
}

void SocialTest::accountUpdateChangesFirstOfItsType()
{
    // Two accounts of type 1 and one of type 6. Updating type 1 must change only the first of
    // them, at index 1, and leave the one at index 2 alone.
    const QVariantList stored{
        QVariantMap{{"type", qint64(6)}},
        QVariantMap{{"type", qint64(1)}, {"username", "旧"}, {"extra", "kept"}},
        QVariantMap{{"type", qint64(1)}, {"username", "第二个"}},
    };
    QVERIFY(AuthListCache::write(stored));

    AuthListCache::updateAccount(AuthListCache::SinaWeibo, "新");
    QVariantList accounts = AuthListCache::read();
    QCOMPARE(accounts.size(), 3);
    const QVariantMap changed = accounts[1].toMap();
    QCOMPARE(changed.value("username").toString(), QString("新"));
    QCOMPARE(changed.value("extra").toString(), QString("kept"));
    // An existing entry keeps its other keys, such as extra, and gains no title. Only appended
    // entries are given one.
    QVERIFY(!changed.contains("title"));
    QCOMPARE(accounts[2].toMap().value("username").toString(), QString("第二个"));
    QVERIFY(!accounts[0].toMap().contains("username"));

    // A platform not yet in the file is appended with its title.
    AuthListCache::updateAccount(24, QString());
    accounts = AuthListCache::read();
    QCOMPARE(accounts.size(), 4);
    QCOMPARE(accounts.last().toMap().value("type").toLongLong(), 24);
    QCOMPARE(accounts.last().toMap().value("username").toString(), QString(""));
    QCOMPARE(accounts.last().toMap().value("title").toString(), AuthListCache::platformTitle(24));
}

void SocialTest::unreadableCacheIsReplaced()
{
    // A file that is not a property list reads as an empty list. updateAccount then writes a new
    // one-entry list in its place instead of failing.
    QVERIFY(FileUtil::writeAtomically(AuthListCache::path(), "not a property list"));
    QVERIFY(AuthListCache::read().isEmpty());
    AuthListCache::updateAccount(AuthListCache::QZone, "空间");
    QCOMPARE(AuthListCache::read().size(), 1);
}

QTEST_GUILESS_MAIN(SocialTest)
#include "tst_social.moc"
