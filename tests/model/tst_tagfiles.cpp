/*
 * Checks TagFiles, which stores lists of TouchViewModel (a title and an address) in two files: the
 * chosen tags and the others. init resets AppManager and deletes both files before each test.
 * roundTrip and unreadableFileIsEmpty call write and read directly. guideChoiceSplitsTags first
 * fills AppManager's tag lists through CustomModel, then lets saveGuideChoice split those tags
 * between the two files.
 */
#include "AppPaths.h"
#include "CustomTagModel.h"
#include "FileUtil.h"
#include "ModelFixtures.h"

#include <QFile>
#include <QTest>

using namespace ModelFixtures;

// The two tag files: what is stored, and what a missing or damaged file reads as.
class TagFilesTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void roundTrip();
    void unreadableFileIsEmpty_data();
    void unreadableFileIsEmpty();
    void guideChoiceSplitsTags_data();
    void guideChoiceSplitsTags();
};

void TagFilesTest::init()
{
    AppManager::instance().prepareData();
    // Both files are removed, so the missing-file row and the split checks never see an earlier
    // test's list.
    QFile::remove(TagFiles::chosenPath());
    QFile::remove(TagFiles::othersPath());
}

void TagFilesTest::roundTrip()
{
    // An entry with an empty title and address must survive the round trip too, and the order of
    // the three entries must be kept.
    const QList<TouchViewModel> tags{{"美剧", "http://api.example/tag?appKey=K&tagid=1"}, {"", ""}, {"纪录", "u"}};
    QVERIFY(TagFiles::write(TagFiles::chosenPath(), tags));
    QVERIFY(TagFiles::chosenPath().startsWith(AppPaths::library()));
    // The chosen list lives in the library directory under the fixed file name modelArray0.swh.
    QVERIFY(TagFiles::chosenPath().endsWith("/modelArray0.swh"));
    QCOMPARE(TagFiles::read(TagFiles::chosenPath()), tags);

    // A rewrite replaces the whole list.
    QVERIFY(TagFiles::write(TagFiles::chosenPath(), {}));
    // Writing an empty list still leaves a file, which reads back as an empty list.
    QVERIFY(QFile::exists(TagFiles::chosenPath()));
    QVERIFY(TagFiles::read(TagFiles::chosenPath()).isEmpty());
}

void TagFilesTest::unreadableFileIsEmpty_data()
{
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<int>("count");
    QTest::newRow("missing") << QByteArray() << 0;
    // Data that is not JSON, a JSON object, and a missing file all read as an empty list.
    QTest::newRow("not JSON") << QByteArray("bplist00\xd4\x01") << 0;
    QTest::newRow("an object, not an array") << QByteArray(R"({"title": "A"})") << 0;
    // Within an array only dictionary entries are kept. The string and the number are dropped,
    // leaving one tag.
    QTest::newRow("entries that are no dictionary are left out")
        << QByteArray(R"([{"title": "A", "urlString": "u"}, "B", 3])") << 1;
}

void TagFilesTest::unreadableFileIsEmpty()
{
    QFETCH(QByteArray, content);
    QFETCH(int, count);
    if (!content.isEmpty())
        QVERIFY(FileUtil::writeAtomically(TagFiles::othersPath(), content));
    QCOMPARE(TagFiles::read(TagFiles::othersPath()).size(), count);
}

void TagFilesTest::guideChoiceSplitsTags_data()
{
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("chosenFile");
    QTest::addColumn<QStringList>("othersFile");
    // The chosen file follows the order of the choice, B before A, while the others file holds the
    // rest.
    QTest::newRow("B then A") << QStringList{"B", "A"} << QStringList{"B", "A"} << QStringList{"C"};
    QTest::newRow("skipped") << QStringList{} << QStringList{} << QStringList{"A", "B", "C"};
    // A title not among the server's tags, Z, is ignored, and the remaining tags are still split.
    QTest::newRow("unknown title") << QStringList{"Z", "C"} << QStringList{"C"} << QStringList{"A", "B"};
}

void TagFilesTest::guideChoiceSplitsTags()
{
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, chosenFile);
    QFETCH(QStringList, othersFile);
    CustomModel(json(R"({"list": [{"tag": "A"}, {"tag": "B"}, {"tag": "C"}]})"), "http://api.example/t?appKey=K");

    TagFiles::saveGuideChoice(chosen);

    auto titles = [](const QList<TouchViewModel> &tags) {
        QStringList out;
        for (const auto &tag : tags)
            out << tag.title;
        return out;
    };
    const QList<TouchViewModel> stored = TagFiles::read(TagFiles::chosenPath());
    QCOMPARE(titles(stored), chosenFile);
    QCOMPARE(titles(TagFiles::read(TagFiles::othersPath())), othersFile);
    // Each tag keeps the address of its position in the server's list.
    for (const TouchViewModel &tag : stored) {
        // The position is the 1-based index in the server's list. So B, the second tag, must carry
        // tagid=2 whatever its place in the chosen file.
        const int position = QStringList({"A", "B", "C"}).indexOf(tag.title) + 1;
        QCOMPARE(tag.urlString, QString("http://api.example/t?appKey=K&tagid=%1").arg(position));
    }
}

QTEST_GUILESS_MAIN(TagFilesTest)
#include "tst_tagfiles.moc"
