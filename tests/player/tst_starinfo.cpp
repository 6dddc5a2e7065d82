// The celebrity module against the sample service: the profiles and works requests, the strip of
// people and its paging, the introduction's fold, what a second showing keeps, and a tapped
// work on its way to the video screen. The catalogue's videos have at most three people, each
// with an introduction; four people and one without an introduction come from fixtures.
#include "AppManager.h"
#include "AppSettings.h"
#include "CommonMethod.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "FakeMoviePlayer.h"
#include "Images.h"
#include "MovieCollectionViewCell.h"
#include "MovieType.h"
#include "ProgressHUD.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "ServiceConstants.h"
#include "StarInfoViewController.h"
#include "VideoPlayViewController.h"
#include "ViewTestHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QTransform>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

using Head = StarInfoHeadReusableView;

// The people of the sample "tv" video, in the order of its actor text.
const QStringList kVideoPeople{u"林若溪"_s, u"孙晓岚"_s, u"叶清欢"_s};

// Stands in for the video screen as the page's delegate: each work the page hands over is kept
// with its type string, in the order the calls arrive, so a test can count the picks and read the
// first one.
class Screen : public QObject, public MovieStarInfoDelegate
{
public:
    // One entry per delegate call, never cleared within a test; init builds a fresh Screen before
    // every test, so each test starts with none.
    QList<std::pair<MovieListModel, QString>> picks;
    void relatedStarMovieSelectWithData(const MovieListModel &video, const QString &type) override
    {
        picks.append({video, type});
    }
};

// An introduction of several lines: unfolded, it is taller than the folded box.
const QString kLongProfile = u"林若溪，内地演员，毕业于北方戏剧学院表演系，出演过多部都市剧和古装剧，"
                             "作品风格细腻，深受观众喜爱；她也参与配音与话剧演出，近年来尝试执导短片。"_s;

// Widgets keep whole points: a frame worked out in fractions lands within a point of it.
bool near(const QRectF &actual, const QRectF &expected)
{
    // Checks each edge on its own rather than the size, so a width worked out as 96.67 and laid
    // out as 96 or 97 passes as long as both ends are within one point.
    return qAbs(actual.left() - expected.left()) <= 1 && qAbs(actual.top() - expected.top()) <= 1 &&
           qAbs(actual.right() - expected.right()) <= 1 && qAbs(actual.bottom() - expected.bottom()) <= 1;
}
// Each argument is evaluated once into a QRectF, and a failure prints both rectangles. The
// do/while(false) wrapper makes the macro a single statement, so it can sit under an unbraced if
// or in a loop.
#define QCOMPARE_NEAR(actual, expected)                                                                                \
    do {                                                                                                               \
        const QRectF a_ = (actual), e_ = (expected);                                                                   \
        QVERIFY2(near(a_, e_), qPrintable(QStringLiteral("%1,%2 %3x%4 is not near %5,%6 %7x%8")                        \
                                              .arg(a_.x())                                                             \
                                              .arg(a_.y())                                                             \
                                              .arg(a_.width())                                                         \
                                              .arg(a_.height())                                                        \
                                              .arg(e_.x())                                                             \
                                              .arg(e_.y())                                                             \
                                              .arg(e_.width())                                                         \
                                              .arg(e_.height())));                                                     \
    } while (false)

// Keeps the query keys in the order they were sent, duplicates included, so comparing against a
// QStringList checks order and catches extra or repeated parameters.
QStringList keysOf(const ServerRequest &request)
{
    QStringList keys;
    for (const auto &pair : request.queryPairs)
        keys << pair.first;
    return keys;
}

} // namespace

// The service, window and clock used throughout, and helpers such as openWindow, resetState and
// tearDown, are not declared here and come from the ScreenTest base.
class StarInfoTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    // The sample service is started once for the whole run, and a failed start fails the run here
    // rather than in every test.
    void initTestCase();
    void init();
    // Screen is released only after tearDown, because the page opened in open was given
    // screen.get() as its delegate.
    void cleanup();

    void profilesThenTheFirstPersonsWorks_data();
    void profilesThenTheFirstPersonsWorks();
    void fourPeopleMakeAStripTwoScreensWide();
    void portraitTapChoosesItsPerson();
    void introductionUnfoldsAndFolds_data();
    void introductionUnfoldsAndFolds();
    void choosingAPersonWhileUnfoldedFolds();
    void secondShowingSendsNothingAndKeepsTheChoice();
    void tappedWorkGoesToTheScreenWithTheMode_data();
    void tappedWorkGoesToTheScreenWithTheMode();
    void failedWorksRequestHidesTheProgress();
    void worksOfAnEarlierChoiceAreDropped();
    void personOutsideTheListDoesNothing_data();
    void personOutsideTheListDoesNothing();

    void liveScreenTurnsToAPersonsWork();

private:
    // A page built here always gets screen as its delegate; mode is the type string the page later
    // hands to the delegate with a tapped work.
    StarInfoViewController *open(const QString &mode = MovieType::kVod);
    // Asks as the video screen does at a showing of the tab, and waits for the works.
    bool show(const QStringList &names);
    bool waitForReplies();
    // The profiles reply of these people; an introduction of undefined leaves the key out.
    QByteArray profilesBody(const QList<std::pair<QString, QJsonValue>> &people) const;
    QString profilesPath() const { return QString(ServiceConstants::starProfilesPath); }
    // The path comes from the sample service's URL for the named endpoint, so requestsTo matches
    // whatever path that service serves the works list on.
    QString worksPath() const { return service.serviceUrl(u"recmd.people.related"_s).path(); }
    Head *head() const { return module->headerView(); }
    // The person buttons live in the strip and carry tag kStarButtonTagBase plus their index. The
    // helper returns nullptr when there is no header or no button with that index, and
    // selectedPeople relies on that to know where to stop.
    Button *personButton(int i) const
    {
        return head() ? ui::viewWithTag<Button>(head()->starScrollView(), Head::kStarButtonTagBase + i) : nullptr;
    }
    QList<int> selectedPeople() const;
    QString chosenName() const;

    std::unique_ptr<Screen> screen;
    // A QPointer becomes null once the window destroys the page, so a test that outlives the page
    // does not read a dangling pointer.
    QPointer<StarInfoViewController> module;
};

void StarInfoTest::initTestCase()
{
    QVERIFY(startService());
}

void StarInfoTest::init()
{
    resetState();
    screen = std::make_unique<Screen>();
}

void StarInfoTest::cleanup()
{
    tearDown();
    screen.reset();
}

// The window takes ownership of the page through setRootViewController, and only the QPointer is
// kept. The clock is then moved 0.1 s so the first layout pass has run before any test looks at
// the header.
StarInfoViewController *StarInfoTest::open(const QString &mode)
{
    openWindow();
    auto page = std::make_unique<StarInfoViewController>(289, mode);
    page->setMovieStarInfoDelegate(screen.get());
    module = page.get();
    (*window)->setRootViewController(std::move(page));
    clock->advance(0.1);
    return module;
}

// Polls for up to 15 s until the shared RemoteServerManager has no request in flight. It then
// advances the clock by the progress HUD's fade time, so a HUD that was hidden has finished fading
// before allHUDsForView is checked. The clock moves even when the wait times out, and the result
// reports only the wait.
bool StarInfoTest::waitForReplies()
{
    const bool done =
        QTest::qWaitFor([] { return RemoteServerManager::shareInstance().activeRequestCount() == 0; }, 15000);
    clock->advance(ProgressHUD::kFadeSeconds);
    return done;
}

// The names go through movieStarWithData, the same builder the video screen uses, so the request
// carries the name string in that screen's format, and the type is set to "tv" first.
bool StarInfoTest::show(const QStringList &names)
{
    module->setVideoType(u"tv"_s);
    module->requestStarInfoWithName(VideoPlayViewController::movieStarWithData(names), u"STAR_INFO_TYPE"_s);
    return waitForReplies();
}

// Ids start at 5001 and go up by one per person, so three people get 5001, 5002 and 5003. Each
// portrait link points at the sample service's image path for that id. The list is wrapped in a
// group under the keys the page reads and written as compact JSON.
QByteArray StarInfoTest::profilesBody(const QList<std::pair<QString, QJsonValue>> &people) const
{
    QJsonArray list;
    int id = 5001;
    for (const auto &[name, profile] : people) {
        QJsonObject person{{"id", QString::number(id)},
                           {"name", name},
                           {"imageLink", service.baseUrl().toString() + u"/img/person/%1/200x260.png"_s.arg(id)}};
        if (!profile.isUndefined())
            person.insert("profile", profile);
        list.append(person);
        ++id;
    }
    const QJsonObject group{{"id", "1"}, {"name", ""}, {"starProFile", list}};
    return QJsonDocument(QJsonObject{{"starProfileGroup", group}}).toJson(QJsonDocument::Compact);
}

// The loop ends at the first index with no button, so only a contiguous run from 0 is read. An
// empty list means either no strip or no selected button.
QList<int> StarInfoTest::selectedPeople() const
{
    QList<int> selected;
    for (int i = 0; Button *button = personButton(i); ++i)
        if (button->isSelected())
            selected << i;
    return selected;
}

// An empty string stands for no header or no name label, and the blank-header row relies on that.
QString StarInfoTest::chosenName() const
{
    auto *name = head() ? ui::viewWithTag<Label>(head(), Head::kNameTag) : nullptr;
    return name ? name->text() : QString();
}

// Each row gives the names the page is shown, the name parameter expected on the profiles request,
// how many people the reply yields, and whose works are requested first.
void StarInfoTest::profilesThenTheFirstPersonsWorks_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("sentNames");
    QTest::addColumn<int>("people");
    QTest::addColumn<QString>("worksOf");
    QTest::newRow("the video's three") << kVideoPeople << kVideoPeople.join(u',') << 3 << kVideoPeople.first();
    // Escaped once by the query builder: "&" does not cut the name; the unknown one is skipped.
    QTest::newRow("a name with &") << QStringList{u"A&B 乐队"_s, u"赵一鸣"_s} << u"A&B 乐队,赵一鸣"_s << 1
                                   << u"赵一鸣"_s;
    // An empty name list still sends a profiles request with an empty name, but it yields no
    // people and so no works request.
    QTest::newRow("no names still asks") << QStringList{} << QString() << 0 << QString();
}

void StarInfoTest::profilesThenTheFirstPersonsWorks()
{
    QFETCH(QStringList, names);
    QFETCH(QString, sentNames);
    QFETCH(int, people);
    QFETCH(QString, worksOf);
    open();
    QVERIFY(show(names));
    const QList<ServerRequest> profiles = service.requestsTo(profilesPath());
    QCOMPARE(profiles.size(), 1);
    QCOMPARE(profiles.first().method, "POST");
    QVERIFY(profiles.first().body.isEmpty());
    // The body is empty and the parameters travel in the query, in exactly this order.
    QCOMPARE(keysOf(profiles.first()), (QStringList{"appKey", "appScrect", "name"}));
    QCOMPARE(profiles.first().param(u"name"_s), sentNames);
    // The folded header is 254 points tall whether or not any person came back.
    QCOMPARE(module->starPlayArr().size(), people);
    QCOMPARE(module->headHeight(), 254.0);

    const QList<ServerRequest> works = service.requestsTo(worksPath());
    if (!people) {
        QVERIFY(works.isEmpty());
        // A blank header: no strip, no texts.
        QVERIFY(!personButton(0));
        QVERIFY(ui::viewWithTag<Label>(head(), Head::kWorksTitleTag)->text().isEmpty());
        return;
    }
    QCOMPARE(works.size(), 1);
    QCOMPARE(works.first().method, "POST");
    // Works are asked for only for the first person, in pages of 50 starting at 1, with the column
    // type the show helper set.
    QCOMPARE(keysOf(works.first()), (QStringList{"appKey", "appScrect", "pageSize", "pageNo", "columnType", "name"}));
    QCOMPARE(works.first().param(u"pageSize"_s), u"50"_s);
    QCOMPARE(works.first().param(u"pageNo"_s), u"1"_s);
    QCOMPARE(works.first().param(u"columnType"_s), u"tv"_s);
    QCOMPARE(works.first().param(u"name"_s), worksOf);
    QVERIFY(!module->starMovieArr().isEmpty());
    // The grid shows exactly as many cells as there are works, none filtered and none duplicated.
    QCOMPARE(module->collectionView()->numberOfItems(0), module->starMovieArr().size());
    QVERIFY(ProgressHUD::allHUDsForView(module->view()).isEmpty());
    QCOMPARE(selectedPeople(), QList<int>{0});
    QCOMPARE(chosenName(), worksOf);
    QCOMPARE(ui::viewWithTag<Label>(head(), Head::kWorksTitleTag)->text(), u"相关推荐"_s);
    auto *cell =
        qobject_cast<MovieCollectionViewCell *>(module->collectionView()->cellForItem(IndexPath::forItem(0, 0)));
    QVERIFY(cell);
    // The first cell's title uses the dark grey the page sets on its cells.
    QCOMPARE(ui::viewWithTag<Label>(cell, MovieCollectionViewCell::kTitleTag)->textColor(), ui::rgb(43, 43, 43));
}

// Four people do not fit three to a screen, so the strip is two screens wide. Each button is b =
// (320 - 30) / 3 ≈ 96.67 wide with a 10-point gap after a 5-point margin. That puts the buttons at
// x ≈ 5, 111.67, 218.33 and 325, so the fourth starts on the second screen.
void StarInfoTest::fourPeopleMakeAStripTwoScreensWide()
{
    const QStringList four{u"林若溪"_s, u"孙晓岚"_s, u"叶清欢"_s, u"赵一鸣"_s};
    service.setReplyBody(
        profilesPath(), profilesBody({{four[0], u"甲"_s}, {four[1], u"乙"_s}, {four[2], u"丙"_s}, {four[3], u"丁"_s}}));
    open();
    QVERIFY(show(four));
    ScrollView *strip = head()->starScrollView();
    QCOMPARE(ui::frame(strip), QRectF(0, 0, 320, 154));
    QCOMPARE(strip->contentSize(), QSizeF(640, 154));
    const qreal b = (320 - 30) / 3.0;
    for (int i = 0; i < 4; ++i) {
        QVERIFY(personButton(i));
        QCOMPARE_NEAR(ui::frame(personButton(i)), QRectF((b + 10) * i + 5, 0, b, 154));
        // The portrait sits 13 points down in its button and is 128 points tall, which leaves room
        // below for the arrow image.
        QCOMPARE_NEAR(ui::frame(ui::viewWithTag(personButton(i), Head::kPortraitTagBase + i)), QRectF(0, 13, b, 128));
    }
    QCOMPARE(selectedPeople(), QList<int>{0});
    // The chosen one's arrow sits at the bottom centre of its button.
    const QSizeF arrow = Images::pointSize(Images::named(u"Media_starArrow"_s));
    QCOMPARE_NEAR(personButton(0)->imageRect(),
                  QRectF((b - arrow.width()) / 2, 154 - arrow.height(), arrow.width(), arrow.height()));

    service.clearRequestLog();
    // A 200-point drag to the left, followed by 1.5 s for the deceleration to settle, pages the
    // strip to offset 320. The second page holds only index 3, so paging there chooses that person
    // and sends one works request for them.
    DRAG(strip, QPointF(-200, 0), *clock, 0.3);
    ViewTest::advance(*clock, 1.5);
    QCOMPARE(strip->contentOffset(), QPointF(320, 0));
    QVERIFY(waitForReplies());
    QCOMPARE(module->currentStarIndex(), 3);
    QCOMPARE(selectedPeople(), QList<int>{3});
    QCOMPARE(chosenName(), four[3]);
    const QList<ServerRequest> works = service.requestsTo(worksPath());
    QCOMPARE(works.size(), 1);
    QCOMPARE(works.first().param(u"name"_s), four[3]);
}

void StarInfoTest::portraitTapChoosesItsPerson()
{
    open();
    QVERIFY(show(kVideoPeople));
    service.clearRequestLog();
    // Tapping a portrait selects only that button, updates the name label and sends one works
    // request for that person.
    TAP(personButton(2));
    QVERIFY(waitForReplies());
    QCOMPARE(module->currentStarIndex(), 2);
    QCOMPARE(selectedPeople(), QList<int>{2});
    QCOMPARE(chosenName(), kVideoPeople[2]);
    const QList<ServerRequest> works = service.requestsTo(worksPath());
    QCOMPARE(works.size(), 1);
    QCOMPARE(works.first().param(u"name"_s), kVideoPeople[2]);
}

// A missing introduction and an empty one are treated alike: both show noProfileText and hide the
// arrow.
void StarInfoTest::introductionUnfoldsAndFolds_data()
{
    QTest::addColumn<QJsonValue>("profile");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("arrowShown");
    QTest::newRow("introduction") << QJsonValue(kLongProfile) << kLongProfile << true;
    QTest::newRow("none") << QJsonValue(QJsonValue::Undefined) << Head::noProfileText() << false;
    QTest::newRow("empty") << QJsonValue(u""_s) << Head::noProfileText() << false;
}

void StarInfoTest::introductionUnfoldsAndFolds()
{
    QFETCH(QJsonValue, profile);
    QFETCH(QString, shown);
    QFETCH(bool, arrowShown);
    service.setReplyBody(profilesPath(), profilesBody({{kVideoPeople[0], profile}}));
    open();
    QVERIFY(show(kVideoPeople));
    TAKE_VIEW(Button, intro, head(), Head::kIntroTag);
    TAKE_VIEW(Label, text, intro, Head::kProfileTag);
    TAKE_VIEW(ImageView, arrow, intro, Head::kArrowTag);
    TAKE_VIEW(Label, worksTitle, head(), Head::kWorksTitleTag);
    QCOMPARE(text->text(), shown);
    QCOMPARE(ui::backgroundColor(intro), ui::rgb(241, 241, 241));
    QCOMPARE(arrow->isVisibleTo(intro), arrowShown);
    // Folded, the box is 75 high: text 19 points down and 44 tall, then a 12-point arrow at y 63,
    // ending at 63 + 12 = 75. The box's bottom edge is at 154 + 75 = 229, the works title starts
    // at 235 and ends at 254, which is the header height.
    QCOMPARE(ui::frame(intro), QRectF(5, 154, 310, 75));
    const QImage down = Images::named(u"Media_arrowDown"_s).toImage();

    TAP(intro);
    // Uses the largest float as the height bound, so h is the full height of the text wrapped at
    // 310 points in a 14-point system font.
    const qreal h =
        CommonMethod::sizeWithText(shown, QSizeF(310, std::numeric_limits<float>::max()), ui::systemFont(14)).height();
    QVERIFY(intro->isSelected());
    // Unfolded, every frame grows by the text height. For h = 100 the header is 310 tall, the box
    // 131 tall, the arrow at y 119, the works title at y 291 and the first cell at y 317, which is
    // 7 below the header. Folding restores the 254-point layout exactly.
    QCOMPARE(module->headHeight(), h + 210);
    QCOMPARE_NEAR(ui::frame(head()), QRectF(0, 0, 320, h + 210));
    QCOMPARE_NEAR(ui::frame(intro), QRectF(5, 154, 310, h + 31));
    QCOMPARE_NEAR(ui::frame(text), QRectF(0, 19, 310, h));
    QCOMPARE_NEAR(ui::frame(arrow), QRectF(149, h + 19, 12, 12));
    // The arrow image is the down arrow turned 180 degrees while unfolded and the plain down arrow
    // again once folded.
    QCOMPARE(arrow->image().toImage(), down.transformed(QTransform().rotate(180)));
    QCOMPARE_NEAR(ui::frame(worksTitle), QRectF(5, h + 191, 310, 19));
    // The works grid moves down under the taller header.
    QCOMPARE(module->collectionView()->frameForItem(IndexPath::forItem(0, 0)).y(), h + 210 + 7);

    TAP(intro);
    QVERIFY(!intro->isSelected());
    QCOMPARE(module->headHeight(), 254.0);
    QCOMPARE(ui::frame(head()).height(), 254.0);
    QCOMPARE(ui::frame(intro), QRectF(5, 154, 310, 75));
    QCOMPARE(ui::frame(text), QRectF(0, 19, 310, 44));
    QCOMPARE(ui::frame(arrow), QRectF(149, 63, 12, 12));
    QCOMPARE(arrow->image().toImage(), down);
    QCOMPARE(ui::frame(worksTitle), QRectF(5, 235, 310, 19));
}

void StarInfoTest::choosingAPersonWhileUnfoldedFolds()
{
    service.setReplyBody(profilesPath(),
                         profilesBody({{kVideoPeople[0], kLongProfile}, {kVideoPeople[1], kLongProfile}}));
    open();
    QVERIFY(show(kVideoPeople));
    TAKE_VIEW(Button, intro, head(), Head::kIntroTag);
    TAP(intro);
    QVERIFY(module->headHeight() > 254);
    // Choosing another person folds the introduction back to the 254-point header and deselects
    // the box, even though the new person also has a long introduction.
    TAP(personButton(1));
    QVERIFY(waitForReplies());
    QCOMPARE(module->headHeight(), 254.0);
    QVERIFY(!intro->isSelected());
    QCOMPARE(ui::frame(intro), QRectF(5, 154, 310, 75));
    QCOMPARE(ui::frame(ui::viewWithTag(head(), Head::kWorksTitleTag)), QRectF(5, 235, 310, 19));
    QCOMPARE(chosenName(), kVideoPeople[1]);
}

void StarInfoTest::secondShowingSendsNothingAndKeepsTheChoice()
{
    open();
    QVERIFY(show(kVideoPeople));
    TAP(personButton(1));
    QVERIFY(waitForReplies());
    const QList<MovieListModel> works = module->starMovieArr();
    QVERIFY(!works.isEmpty());
    // Portraits and posters still on their way would land in the log after the clear.
    DRAIN();
    service.clearRequestLog();
    // The page keeps its people, works and chosen index from the first showing, so showing it
    // again sends no request and leaves the choice of person 1 in place.
    QVERIFY(show(kVideoPeople));
    DRAIN();
    QVERIFY(service.requestLog().isEmpty());
    QCOMPARE(module->currentStarIndex(), 1);
    QCOMPARE(selectedPeople(), QList<int>{1});
    QCOMPARE(module->starMovieArr().size(), works.size());
    QCOMPARE(module->starPlayArr().size(), 3);
}

void StarInfoTest::tappedWorkGoesToTheScreenWithTheMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("on demand") << MovieType::kVod;
    QTest::newRow("live") << MovieType::kLive;
}

// The mode the page was opened with is passed unchanged to the delegate with the tapped work, for
// both live and on-demand.
void StarInfoTest::tappedWorkGoesToTheScreenWithTheMode()
{
    QFETCH(QString, mode);
    open(mode);
    QVERIFY(show(kVideoPeople));
    // Below the 254-point header: the grid scrolls to its first work.
    module->collectionView()->scrollToItem(IndexPath::forItem(0, 0), false);
    auto *cell = module->collectionView()->cellForItem(IndexPath::forItem(0, 0));
    QVERIFY(cell);
    TAP(cell);
    QCOMPARE(screen->picks.size(), 1);
    // The work is matched by the key text of its ids, so the delegate got the first listed work.
    QCOMPARE(RecordJson::keyText(screen->picks.first().first.ids),
             RecordJson::keyText(module->starMovieArr().first().ids));
    QCOMPARE(screen->picks.first().second, mode);
}

void StarInfoTest::failedWorksRequestHidesTheProgress()
{
    open();
    HttpFault fault;
    fault.status = 500;
    // Every works request fails with status 500 until clearFault.
    service.setFault(worksPath(), fault);
    module->setVideoType(u"tv"_s);
    module->requestStarInfoWithName(kVideoPeople.join(u','), u"STAR_INFO_TYPE"_s);
    // The code waits first until the works request has been logged, so the following wait for no
    // active requests covers the failed works request and not only the profiles one.
    QVERIFY(QTest::qWaitFor([&] { return !service.requestsTo(worksPath()).isEmpty(); }, 15000));
    QVERIFY(waitForReplies());
    QVERIFY(ProgressHUD::allHUDsForView(module->view()).isEmpty());
    QVERIFY(module->starMovieArr().isEmpty());
    // The strip still takes a choice, which asks again.
    service.clearFault(worksPath());
    TAP(personButton(1));
    // Choosing a person shows exactly one progress HUD at once, and it is gone after the reply.
    QCOMPARE(ProgressHUD::allHUDsForView(module->view()).size(), 1);
    QVERIFY(waitForReplies());
    QVERIFY(ProgressHUD::allHUDsForView(module->view()).isEmpty());
    QVERIFY(!module->starMovieArr().isEmpty());
}

// Two people chosen quickly: the works of the first, answered last, never replace the second's.
void StarInfoTest::worksOfAnEarlierChoiceAreDropped()
{
    open();
    QVERIFY(show(kVideoPeople));
    // Reads the key text of every work currently listed, in grid order, to compare whole lists.
    auto ids = [this] {
        QStringList list;
        for (const MovieListModel &work : module->starMovieArr())
            list << RecordJson::keyText(work.ids);
        return list;
    };
    TAP(personButton(2));
    QVERIFY(waitForReplies());
    const QStringList second = ids();
    TAP(personButton(1));
    QVERIFY(waitForReplies());
    if (ids() == second)
        QSKIP("the sample gives these two people the same works");

    // Holds every works request until it is released, so the two choices below are answered in the
    // order the test picks.
    service.setFault(worksPath(), HttpFault::held());
    const int sent = int(service.requestsTo(worksPath()).size());
    TAP(personButton(0));
    TAP(personButton(2));
    // Both requests must be in flight before either is released, or the release order would not be
    // controlled.
    QTRY_COMPARE(service.requestsTo(worksPath()).size(), sent + 2);
    // Builds a predicate that picks the held request whose name parameter matches.
    auto named = [](const QString &name) {
        return [name](const ServerRequest &request) { return request.param(u"name"_s) == name; };
    };
    // The current choice, person 2, is answered first and its works are shown. The earlier choice,
    // person 0, is answered last, yet the list stays at person 2's works, the index stays 2 and no
    // HUD is left.
    service.releaseOneHeld(named(kVideoPeople[2]));
    QTRY_COMPARE(ids(), second);
    service.releaseOneHeld(named(kVideoPeople[0]));
    QVERIFY(waitForReplies());
    QCOMPARE(ids(), second);
    QCOMPARE(module->currentStarIndex(), 2);
    QVERIFY(ProgressHUD::allHUDsForView(module->view()).isEmpty());
}

void StarInfoTest::personOutsideTheListDoesNothing_data()
{
    QTest::addColumn<bool>("byPaging");
    QTest::newRow("an index past the people") << false;
    QTest::newRow("a paging rest past the people") << true;
}

void StarInfoTest::personOutsideTheListDoesNothing()
{
    QFETCH(bool, byPaging);
    // The reply names only two people, so index 2 is past the list, and the strip has no second
    // page.
    service.setReplyBody(profilesPath(), profilesBody({{kVideoPeople[0], kLongProfile}, {kVideoPeople[1], u"乙"_s}}));
    open();
    QVERIFY(show(kVideoPeople));
    TAKE_VIEW(Button, intro, head(), Head::kIntroTag);
    // The introduction is unfolded first, so a choice that was wrongly accepted would show up as a
    // fold.
    TAP(intro);
    const double unfolded = module->headHeight();
    DRAIN();
    service.clearRequestLog();
    if (byPaging) {
        ScrollView *strip = head()->starScrollView();
        // Setting the offset and calling the end-of-deceleration handler directly lands exactly on
        // the empty second page, with no drag physics involved.
        strip->setContentOffset(QPointF(320, 0));
        head()->scrollViewDidEndDecelerating(strip);
    } else {
        module->starChooseWithIndex(2);
    }
    QVERIFY(waitForReplies());
    DRAIN();
    // Neither path sends a works request, moves the choice or folds the introduction.
    QVERIFY(service.requestLog().isEmpty());
    QCOMPARE(module->currentStarIndex(), 0);
    QCOMPARE(selectedPeople(), QList<int>{0});
    QCOMPARE(module->headHeight(), unfolded);
    QVERIFY(intro->isSelected());
}

// Through the real screen in live mode: the tab's work turns the screen to on-demand playback of
// that video with a new player.
void StarInfoTest::liveScreenTurnsToAPersonsWork()
{
    // FakeMoviePlayers is kept alive for the whole test.
    FakeMoviePlayers fakes;
    openWindow();
    (*window)->setRootViewController(
        std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>()));
    auto live = std::make_unique<VideoPlayViewController>(MovieType::kLive);
    live->initLivePlayUrlData({service.baseUrl().toString() + u"/media/live/301.m3u8"_s});
    live->setPlayChannleIds(u"399"_s); // no guide: nothing on air changes the ids
    live->setPlayIds(service.sampleVideoId(u"tv"_s));
    live->setPlayClassIds(u"M"_s);
    QPointer<VideoPlayViewController> video = live.get();
    qobject_cast<NavigationController *>((*window)->rootViewController())->pushViewController(std::move(live), true);
    clock->advance(0.5);
    QVERIFY(waitForReplies());
    // The people are set on AppManager before tab 3 is tapped, and the star page reads them from
    // there: the profiles request carries them joined by commas.
    AppManager::instance().starNameArray = kVideoPeople;
    // A QPointer to the live player shows whether that player has been destroyed after the work is
    // tapped.
    QPointer<NimboMovieViewController> livePlayer = video->moviePlayer();
    TAP(video->videoScrollView()->tabViewAtIndex(3));
    clock->advance(0.5);
    QVERIFY(waitForReplies());
    // The star page is looked up in the screen's page table under kStarKey, and it carries the
    // screen's live mode as its type.
    auto *stars = qobject_cast<StarInfoViewController *>(video->movieDict.value(VideoPlayViewController::kStarKey));
    QVERIFY(stars);
    QCOMPARE(stars->sType(), MovieType::kLive);
    QCOMPARE(service.requestsTo(profilesPath()).first().param(u"name"_s), kVideoPeople.join(u','));
    QVERIFY(!stars->starMovieArr().isEmpty());
    const MovieListModel work = stars->starMovieArr().first();
    stars->collectionView()->scrollToItem(IndexPath::forItem(0, 0), false);
    TAP(stars->collectionView()->cellForItem(IndexPath::forItem(0, 0)));
    QVERIFY(waitForReplies());
    // Flushes the pending deferred deletions, so a player released with deleteLater is destroyed
    // before the QPointer check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!livePlayer);
    QVERIFY(video->moviePlayer());
    // After the tap the screen is in on-demand mode with a new player and plays the tapped work's
    // id, and tab 1 reads "剧集".
    QCOMPARE(video->movieType(), MovieType::kVod);
    QCOMPARE(video->currentVideoId(), RecordJson::keyText(work.ids));
    QCOMPARE(video->videoScrollView()->tabViewAtIndex(1)->findChild<Label *>()->text(), u"剧集"_s);
}

// QTEST_MAIN supplies main, creating the application object and running every private slot in
// order, with the data functions feeding the rows.
QTEST_MAIN(StarInfoTest)
#include "tst_starinfo.moc"
