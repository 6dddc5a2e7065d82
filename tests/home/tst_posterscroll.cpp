/*
 * Checks PosterScrollView as a wrapping carousel. With n posters it lays out n + 2 pages (the last
 * poster's copy, the real posters, then the first poster's copy), opens on page 1, lights one dot
 * per poster and turns pages on a 7-second beat. Tests build carousels inside a
 * ViewTest::TestWindow with a TestClock, so time moves only through ViewTest::advance. Poster
 * pictures come from a FixedReplyServer that initTestCase fills once with one solid-colour PNG per
 * letter. The helpers read state back: dotsOf and litDot inspect the dot strip, pageOf turns the
 * scroll offset into a page number, and centre samples a loaded picture to tell which poster it
 * is. A title string such as "ABC" stands for three posters A, B and C whose pictures are red,
 * green and blue.
 */
#include "HttpServer.h"
#include "ImageLoader.h"
#include "Images.h"
#include "PosterScrollView.h"
#include "Scheduler.h"
#include "TestSupport.h"
#include "ViewTestHelpers.h"

#include <QJsonObject>
#include <QTest>

#include <algorithm>

namespace {

// The home's role: the titles of the posters it was told about.
class Home : public QObject, public PosterScrollDelegate
{
public:
    // Titles in the order selectPosterWithData was called; repeats are kept, so three taps on
    // copies of one poster give three entries.
    QStringList taps;
    void selectPosterWithData(const PosterListModel &poster) override { taps << poster.title.toString(); }
};

// Position matters: pagesWrapTheList maps a letter to its colour by its index in "ABC", so A must
// stay first, B second and C third. D is used only by four-poster carousels.
const QList<std::pair<QString, QColor>> kPictures = {{QStringLiteral("A"), Qt::red},
                                                     {QStringLiteral("B"), Qt::green},
                                                     {QStringLiteral("C"), Qt::blue},
                                                     {QStringLiteral("D"), Qt::yellow}};

// One pixel is enough to tell posters apart, because every picture the server sends is a single
// solid colour.
QColor centre(const QPixmap &picture)
{
    const QImage image = picture.toImage();
    // Integer halves of the image size; for the 64x32 server picture that is pixel (32, 16).
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Converted to QImage so that comparisons with a dot's image are pixel-by-pixel comparisons.
QImage named(const char *name)
{
    return Images::named(QString::fromLatin1(name)).toImage();
}

// The carousel's dots from left to right.
QList<ImageView *> dotsOf(PosterScrollView *carousel)
{
    // A carousel without posters has no strip, so it yields no dots and litDot reports -1.
    if (!carousel->pagePosterView())
        return {};
    // The search is recursive, so it finds the dots inside the strip's inner container.
    // findChildren gives no left-to-right order, hence the sort.
    QList<ImageView *> dots = carousel->pagePosterView()->findChildren<ImageView *>();
    // The x values are comparable only because all dots share one parent container (dotStrip
    // checks this).
    std::sort(dots.begin(), dots.end(), [](ImageView *a, ImageView *b) { return a->x() < b->x(); });
    return dots;
}

// The one lit dot; -1 when none is, -2 when several are.
int litDot(PosterScrollView *carousel)
{
    const QImage lit = named("Home_dot_select.png");
    int found = -1;
    const QList<ImageView *> dots = dotsOf(carousel);
    for (int i = 0; i < dots.size(); ++i) {
        // found goes from -1 to the first lit index and to -2 at any later lit dot. Lit dots at 0
        // and 2 give 0, then -2, and it stays -2.
        if (dots[i]->image().toImage() == lit)
            found = found == -1 ? i : -2;
    }
    return found;
}

qreal pageOf(PosterScrollView *carousel)
{
    // The page width equals the device width because makeCarousel gives the carousel the full
    // width. The result is fractional mid-scroll; an offset of 640 at 320 points is page 2.0.
    return carousel->scrollView()->contentOffset().x() / DeviceProfile::current().width;
}

} // namespace

// Each slot builds its own clock, window and carousel. Only the picture server is shared across
// slots.
class PosterScrollTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pagesWrapTheList_data();
    void pagesWrapTheList();
    void dotStrip_data();
    void dotStrip();
    void advancesEverySevenSeconds();
    void swipesLandOnRealPages_data();
    void swipesLandOnRealPages();
    void timerWaitsForTheFinger();
    void tapsReportTheRealPoster_data();
    void tapsReportTheRealPoster();
    void onePosterNeverMoves();
    void noPostersShowThePlaceholder();
    void blankPictureShowsThePlaceholder_data();
    void blankPictureShowsThePlaceholder();
    void replacedCarouselLeavesNoTimer();

private:
    // Posters with the given titles, each picture one colour (kPictures) on the test server.
    QList<PosterListModel> posters(const QString &titles) const;
    // Places the carousel at y 64, full device width and 160 high, under parent. It reads
    // DeviceProfile::current(), so it must be called after the TestWindow has set the profile.
    PosterScrollView *makeCarousel(QWidget *parent, const QString &titles);

    // Filled once in initTestCase and used by every slot for picture URLs.
    FixedReplyServer server;
};

void PosterScrollTest::initTestCase()
{
    // Without a listening port, every poster URL built by posters() would point nowhere.
    QVERIFY(server.port() != 0);
    // Registers /A.png to /D.png, each a 64x32 picture of one colour.
    for (const auto &[name, colour] : kPictures)
        server.setReply(QStringLiteral("/%1.png").arg(name),
                        HttpReply::picture(TestSupport::solidPng(colour, {64, 32})));
}

// Each character becomes one poster. Its id is its 1-based position as text, its title is the
// letter, bImage is the server URL "/<letter>.png" and videoType is "1". An empty string gives an
// empty list, which is what noPostersShowThePlaceholder relies on.
QList<PosterListModel> PosterScrollTest::posters(const QString &titles) const
{
    QList<PosterListModel> list;
    for (const QChar title : titles) {
        const QString picture = server.url(QStringLiteral("/%1.png").arg(title)).toString();
        // list.size() is read before the append, so the ids run "1", "2", … rather than starting
        // at 0.
        list << PosterListModel(QJsonObject{{"id", QString::number(list.size() + 1)},
                                            {"title", QString(title)},
                                            {"bImage", picture},
                                            {"videoType", "1"}});
    }
    return list;
}

PosterScrollView *PosterScrollTest::makeCarousel(QWidget *parent, const QString &titles)
{
    // The carousel is parented to the window, which owns it and deletes it with itself.
    auto *carousel = new PosterScrollView(QRectF(0, 64, DeviceProfile::current().width, 160), posters(titles), parent);
    carousel->show();
    return carousel;
}

void PosterScrollTest::pagesWrapTheList_data()
{
    // Two widths show that page frames, content size and offsets scale with the device rather than
    // with a fixed 320.
    QTest::addColumn<int>("width");
    QTest::newRow("320 points") << 320;
    QTest::newRow("375 points") << 375;
}

void PosterScrollTest::pagesWrapTheList()
{
    QFETCH(int, width);
    TestClock clock;
    ViewTest::TestWindow window(DeviceProfile{width, 568, 2});
    PosterScrollView *carousel = makeCarousel(window.get(), QStringLiteral("ABC"));
    ScrollView *pages = carousel->scrollView();
    QCOMPARE(ui::frame(pages), QRectF(0, 0, width, 160));
    QVERIFY(pages->pagingEnabled);
    // Three posters plus two copies give five pages; at 320 points the content is 1600 wide.
    QCOMPARE(pages->contentSize(), QSizeF(5.0 * width, 160));
    // It opens on the real A with the first dot lit.
    QCOMPARE(pages->contentOffset(), QPointF(width, 0));
    QCOMPARE(carousel->posterIndex(), 0);
    QCOMPARE(dotsOf(carousel).size(), 3);
    QCOMPARE(litDot(carousel), 0);
    QVERIFY(carousel->posterTimer());
    // The interval is in seconds, matching the 7-second beats in advancesEverySevenSeconds.
    QCOMPARE(carousel->posterTimer()->interval(), 7.0);
    // C, A, B, C, A: the last poster's copy first, the first poster's copy last. A page's
    // picture comes when the page is in sight: each is brought partly in (not so far that the
    // carousel moves from the first poster's copy to the real one).
    const QString shown = QStringLiteral("CABCA");
    // Each step checks one page's frame and then waits for that page's picture to load.
    for (int page = 0; page < 5; ++page) {
        // Pages are tagged consecutively from kFirstPageTag, so page k has tag kFirstPageTag + k.
        TAKE_VIEW(Button, button, pages, PosterScrollView::kFirstPageTag + page);
        QCOMPARE(ui::frame(button), QRectF(page * width, 0, width, 160));
        // At 320 points, page 0 gives max(0, -192) = 0, page 1 gives 128 and page 4 gives 1088.
        // That stays below 1280, the copy of A's own offset.
        pages->setContentOffset({std::max(0.0, (page - 0.6) * width), 0});
        // Finds the letter on this page, then its colour. Page 4 shows 'A', index 0 in "ABC",
        // which is red.
        const QColor colour = kPictures.at(QStringLiteral("ABC").indexOf(shown.at(page))).second;
        // Picture fetches go over HTTP and finish asynchronously, so the check retries for up to
        // five seconds of real time.
        QTRY_COMPARE_WITH_TIMEOUT(centre(button->currentBackgroundImage()), colour, 5000);
    }
    // Pages stop after the copy of the first poster; no sixth page exists.
    QVERIFY(!ui::viewWithTag(pages, PosterScrollView::kFirstPageTag + 5));
}

void PosterScrollTest::dotStrip_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("titles");
    // lit is the index of the real poster brought into view; the test scrolls to page lit + 1.
    QTest::addColumn<int>("lit");
    QTest::newRow("320 points, three posters on the last") << 320 << "ABC" << 2;
    QTest::newRow("375 points, three posters on the first") << 375 << "ABC" << 0;
    // Four posters at 320 points with lit 1 gives offset 640, the real B, so the second dot
    // lights.
    QTest::newRow("320 points, four posters") << 320 << "ABCD" << 1;
    QTest::newRow("375 points, one poster") << 375 << "A" << 0;
}

void PosterScrollTest::dotStrip()
{
    QFETCH(int, width);
    QFETCH(QString, titles);
    QFETCH(int, lit);
    TestClock clock;
    ViewTest::TestWindow window(DeviceProfile{width, 568, 2});
    PosterScrollView *carousel = makeCarousel(window.get(), titles);
    // The + 1 skips the leading copy page. "ABC" with lit 2 at 320 points gives offset 960, the
    // real C.
    carousel->scrollView()->setContentOffset({(lit + 1.0) * width, 0});
    const qsizetype n = titles.size();

    ImageView *strip = carousel->pagePosterView();
    QVERIFY(strip);
    QCOMPARE(strip->parentWidget(), carousel);
    // The strip is an 8-point band along the bottom of the 160-high carousel, from 152 to 160.
    QCOMPARE(ui::frame(strip), QRectF(0, 152, width, 8));
    QCOMPARE(ui::backgroundColor(strip), QColor::fromRgbF(0.5, 0.5, 0.5, 0.5));
    // Taps on the strip fall through to the page under it.
    QVERIFY(!ui::isUserInteractionEnabled(strip));

    const QList<ImageView *> dots = dotsOf(carousel);
    QCOMPARE(dots.size(), n);
    QWidget *container = dots.first()->parentWidget();
    // Each dot takes a 10-point slot, so three posters give a 30x4 container. A centre y of 4
    // centres it in the 8-high strip, and right() == width puts it flush with the right edge.
    QCOMPARE(ui::frame(container).size(), QSizeF(n * 10.0, 4));
    QCOMPARE(ui::frame(container).center().y(), 4.0);
    QCOMPARE(ui::frame(container).right(), qreal(width));
    QVERIFY(!ui::isUserInteractionEnabled(container));
    for (int i = 0; i < n; ++i) {
        // Each dot is 7 wide with a 3-point gap. It sits at y 1 with height 2, so it is centred in
        // the 4-high container.
        QCOMPARE(ui::frame(dots[i]), QRectF(10 * i, 1, 7, 2));
        QCOMPARE(dots[i]->contentMode(), ImageView::ContentMode::ScaleAspectFit);
        // Exactly the dot for the visible poster uses the select image; every other dot uses the
        // normal one.
        QCOMPARE(dots[i]->image().toImage(), named(i == lit ? "Home_dot_select.png" : "Home_dot_normal.png"));
    }
}

void PosterScrollTest::advancesEverySevenSeconds()
{
    TestClock clock;
    ViewTest::TestWindow window;
    // The default window profile decides the page width used in the expected offsets.
    const qreal w = window->width();
    PosterScrollView *carousel = makeCarousel(window.get(), QStringLiteral("ABC"));
    // The timer's beats count from the carousel's start, not from the clock's zero: a test
    // clock starts at the process's own time.
    const double start = clock.now();
    // What the user saw on the way: every offset the strip passed.
    QList<qreal> seen;
    // The carousel is the connection's context, so the lambda is dropped when the carousel goes.
    // It captures seen by reference, so it must not outlive this scope.
    connect(carousel->scrollView(), &ScrollView::didScroll, carousel,
            [&] { seen << carousel->scrollView()->contentOffset().x(); });
    const struct
    {
        double at;
        qreal page;
        int dot;
    } steps[] = {{6.9, 1, 0}, {7.5, 2, 1}, {14.5, 3, 2}, {21.5, 1, 0}, {28.5, 2, 1}};
    for (const auto &step : steps) {
        // Moves by the time still missing to reach start + at, since clock.now() already includes
        // every earlier advance.
        ViewTest::advance(clock, start + step.at - clock.now());
        QCOMPARE(pageOf(carousel), step.page);
        QCOMPARE(carousel->posterIndex(), step.dot);
        QCOMPARE(litDot(carousel), step.dot);
        if (step.at == 21.5) {
            // From C it glided onto the copy of A and stood on the real A in the same moment.
            QCOMPARE(seen.count(4 * w), 1);
            // That offset is the second-last one seen and the very last is w: the glide ended on
            // the copy, then jumped straight to the real A.
            QVERIFY(seen.indexOf(4 * w) == seen.size() - 2 && seen.last() == w);
            // No offset fell left of w or right of 4w, so the strip never showed the leading copy
            // of C while wrapping forward.
            QVERIFY(std::all_of(seen.begin(), seen.end(), [w](qreal x) { return x >= w && x <= 4 * w; }));
        }
    }
}

void PosterScrollTest::swipesLandOnRealPages_data()
{
    QTest::addColumn<int>("fromPage");
    // A positive dx moves the finger right, which lowers the content offset and goes towards
    // earlier pages.
    QTest::addColumn<qreal>("dx");
    QTest::addColumn<bool>("fling"); // false: the finger stops before it lets go
    QTest::addColumn<int>("toPage");
    QTest::newRow("right from A onto the copy of C ends on C") << 1 << 250.0 << true << 3;
    QTest::newRow("left from C onto the copy of A ends on A") << 3 << -250.0 << true << 1;
    QTest::newRow("left from A to B") << 1 << -250.0 << true << 2;
    QTest::newRow("right from C to B") << 3 << 250.0 << true << 2;
    // 380 points is more than the 320-point page the rows assume, yet the swipe still ends on one
    // neighbouring page.
    QTest::newRow("right from A past the edge ends on C") << 1 << 380.0 << true << 3;
    QTest::newRow("left from C further than a page ends on A") << 3 << -380.0 << true << 1;
    // Held still, the release has no speed. A drag of exactly one page from A reaches offset 0,
    // the copy of C, and must end on the real C at page 3.
    QTest::newRow("exactly a page right from A, held still") << 1 << 320.0 << false << 3;
    QTest::newRow("exactly a page left from C, held still") << 3 << -320.0 << false << 1;
}

void PosterScrollTest::swipesLandOnRealPages()
{
    QFETCH(int, fromPage);
    QFETCH(qreal, dx);
    QFETCH(bool, fling);
    QFETCH(int, toPage);
    TestClock clock;
    ViewTest::TestWindow window;
    const qreal w = window->width();
    PosterScrollView *carousel = makeCarousel(window.get(), QStringLiteral("ABC"));
    ScrollView *pages = carousel->scrollView();
    // Starts on a real page: 1 is A and 3 is C.
    pages->setContentOffset({fromPage * w, 0});
    QCOMPARE(carousel->posterIndex(), fromPage - 1);
    if (fling) {
        // DRAG over 0.25 s releases with speed, which counts as a fling.
        DRAG(pages, QPointF(dx, 0), clock, 0.25);
    } else {
        pages->beginDrag();
        // The values passed are dx/10, 2dx/10 and so on up to dx. The release that follows has
        // zero velocity, so only the distance decides where it lands.
        for (int step = 1; step <= 10; ++step)
            pages->dragBy({dx * step / 10, 0});
        pages->endDrag({0, 0});
    }
    // One second gives the paging animation time to finish before the offset is compared.
    ViewTest::advance(clock, 1);
    QCOMPARE(pages->contentOffset(), QPointF(toPage * w, 0));
    QCOMPARE(carousel->posterIndex(), toPage - 1);
    QCOMPARE(litDot(carousel), toPage - 1);
    // Nothing is still moving once it has landed; the offset reached is final.
    QVERIFY(!pages->isDecelerating());
}

void PosterScrollTest::timerWaitsForTheFinger()
{
    TestClock clock;
    ViewTest::TestWindow window;
    const qreal w = window->width();
    PosterScrollView *carousel = makeCarousel(window.get(), QStringLiteral("ABC"));
    // The beats are at start + 7, 14, 21 and so on.
    const double start = clock.now(); // the timer's beats count from here
    ScrollView *pages = carousel->scrollView();
    pages->beginDrag();
    // Moving the finger 100 points left raises the offset from w to w + 100.
    pages->dragBy({-100, 0});
    ViewTest::advance(clock, 7.5);
    // The 7-second beat passed while the finger was down and did not move the page.
    QCOMPARE(pages->contentOffset(), QPointF(w + 100, 0));
    pages->endDrag({0, 0});
    ViewTest::advance(clock, 1);
    // A release with zero velocity 100 points past A springs back to A.
    QCOMPARE(pageOf(carousel), 1.0);
    // The next turn comes on the timer's own beat.
    ViewTest::advance(clock, start + 14.5 - clock.now());
    QCOMPARE(pageOf(carousel), 2.0);
    QCOMPARE(litDot(carousel), 1);

    // A swipe from B back to A still gliding at the 21 s beat ends where the finger sent it.
    ViewTest::advance(clock, start + 20.9 - clock.now());
    pages->beginDrag();
    pages->dragBy({100, 0});
    pages->endDrag({1000, 0});
    QVERIFY(pages->isDecelerating());
    ViewTest::advance(clock, 1);
    // It ends on A, not on C where the beat would have taken it from B.
    QCOMPARE(pages->contentOffset(), QPointF(w, 0));
    QCOMPARE(litDot(carousel), 0);
}

void PosterScrollTest::tapsReportTheRealPoster_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("poster");
    // Both copies report the real poster they show: the leading copy reports C and the trailing
    // copy reports A.
    QTest::newRow("copy of C") << 0 << "C";
    QTest::newRow("A") << 1 << "A";
    QTest::newRow("B") << 2 << "B";
    QTest::newRow("C") << 3 << "C";
    QTest::newRow("copy of A") << 4 << "A";
}

void PosterScrollTest::tapsReportTheRealPoster()
{
    QFETCH(int, page);
    QFETCH(QString, poster);
    TestClock clock;
    ViewTest::TestWindow window;
    PosterScrollView *carousel = makeCarousel(window.get(), QStringLiteral("ABC"));
    // Held in a unique_ptr so the home can be destroyed partway through the test.
    auto home = std::make_unique<Home>();
    carousel->setPosterScrollDelegate(home.get());
    TAKE_VIEW(Button, button, carousel, PosterScrollView::kFirstPageTag + page);
    if (page < 4) {
        // Brings the tapped page into view first, so that TAP lands on that page's button.
        carousel->scrollView()->setContentOffset({page * qreal(window->width()), 0});
        TAP(button);
    } else {
        // The strip never rests on the copy of the first poster: it trades it at once.
        button->click();
    }
    QCOMPARE(home->taps, QStringList{poster});

    // The delegate is held weakly: once the home is gone a tap reaches nobody.
    home.reset();
    // Must do nothing, and must not crash, now that the delegate is gone.
    button->click();
    QVERIFY(!carousel->posterScrollDelegate());
}

void PosterScrollTest::onePosterNeverMoves()
{
    TestClock clock;
    ViewTest::TestWindow window;
    const qreal w = window->width();
    // With one poster the strip holds three pages, the copy, A and the copy, all showing A.
    PosterScrollView *carousel = makeCarousel(window.get(), QStringLiteral("A"));
    Home home;
    carousel->setPosterScrollDelegate(&home);
    ScrollView *pages = carousel->scrollView();
    // One poster plus two copies is 3w wide, and no fourth page exists.
    QCOMPARE(pages->contentSize(), QSizeF(3 * w, 160));
    QVERIFY(!ui::viewWithTag(pages, PosterScrollView::kFirstPageTag + 3));
    for (int page = 0; page < 3; ++page) {
        TAKE_VIEW(Button, button, pages, PosterScrollView::kFirstPageTag + page);
        // click() on each page, including the copies, without scrolling to it.
        button->click();
    }
    QCOMPARE(home.taps, (QStringList{"A", "A", "A"}));
    QCOMPARE(dotsOf(carousel).size(), 1);
    QCOMPARE(litDot(carousel), 0);
    // No timer is built for a single poster, and nothing else is queued for the carousel either.
    QVERIFY(!carousel->posterTimer());
    QCOMPARE(Scheduler::pendingCount(carousel), 0);
    ViewTest::advance(clock, 30);
    // Thirty seconds, more than four beats, still leaves the strip on the one real page at w.
    QCOMPARE(pages->contentOffset(), QPointF(w, 0));
    // Swiping wraps through the copies back onto the one poster.
    for (qreal dx : {-250.0, 250.0}) {
        // A swipe either way lands on a copy, which is traded back to the real page at w.
        DRAG(pages, QPointF(dx, 0), clock, 0.25);
        ViewTest::advance(clock, 1);
        QCOMPARE(pages->contentOffset(), QPointF(w, 0));
        QCOMPARE(litDot(carousel), 0);
    }
}

void PosterScrollTest::noPostersShowThePlaceholder()
{
    TestClock clock;
    ViewTest::TestWindow window;
    const qreal w = window->width();
    // An empty title string gives no posters at all.
    PosterScrollView *carousel = makeCarousel(window.get(), QString());
    Home home;
    carousel->setPosterScrollDelegate(&home);
    QVERIFY(carousel->findChildren<Button *>().isEmpty());
    QVERIFY(!carousel->pagePosterView());
    QVERIFY(!carousel->posterTimer());
    const QList<ImageView *> pictures = carousel->findChildren<ImageView *>();
    // The only picture is the full-size placeholder filling the carousel's frame.
    QCOMPARE(pictures.size(), 1);
    QCOMPARE(ui::frame(pictures.first()), QRectF(0, 0, w, 160));
    QCOMPARE(pictures.first()->image().toImage(), named("Tolva_Default_Big"));
    // Nothing to turn, swipe or tap, and nothing breaks trying.
    carousel->autoScrollPoster();
    carousel->showIndex(0);
    DRAG(carousel, QPointF(-250, 0), clock, 0.25);
    ViewTest::advance(clock, 10);
    // The offset stays at 0, and no tap or strip came out of the attempts.
    QCOMPARE(carousel->scrollView()->contentOffset(), QPointF(0, 0));
    QVERIFY(!carousel->pagePosterView());
    QVERIFY(home.taps.isEmpty());
}

void PosterScrollTest::blankPictureShowsThePlaceholder_data()
{
    QTest::addColumn<QJsonValue>("bImage");
    QTest::addColumn<QColor>("shows"); // invalid: the placeholder
    // null, empty text, blanks and a missing key all count as no picture. Only a real URL makes a
    // request.
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QColor();
    QTest::newRow("empty") << QJsonValue(QString()) << QColor();
    QTest::newRow("blanks") << QJsonValue(QStringLiteral("  ")) << QColor();
    QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QColor();
    QTest::newRow("a picture") << QJsonValue(server.url(QStringLiteral("/B.png")).toString()) << QColor(Qt::green);
}

void PosterScrollTest::blankPictureShowsThePlaceholder()
{
    QFETCH(QJsonValue, bImage);
    QFETCH(QColor, shows);
    TestClock clock;
    ViewTest::TestWindow window;
    // Unlike posters(), this JSON has no videoType; only bImage varies between rows.
    QJsonObject json{{"id", "1"}, {"title", "A"}};
    // The "missing" row leaves the key out altogether instead of setting it to a value.
    if (!bImage.isUndefined())
        json.insert("bImage", bImage);
    // Pictures of the earlier cases still on their way would count as asked for here.
    QTRY_COMPARE_WITH_TIMEOUT(ImageLoader::shared().pendingCount(), 0, 5000);
    // Emptying the memory cache makes the "a picture" row ask for B.png again, so the
    // pending-count check that follows sees its request.
    ImageLoader::shared().clearMemory();
    // The carousel is a local with a fixed 320-point width. It goes out of scope before the
    // window, which removes it from the window's children.
    PosterScrollView carousel(QRectF(0, 0, 320, 160), {PosterListModel(json)}, window.get());
    // A page without an address asks for nothing.
    QCOMPARE(ImageLoader::shared().pendingCount() > 0, shows.isValid());
    QVERIFY(!carousel.findChildren<Button *>().isEmpty());
    for (Button *page : carousel.findChildren<Button *>()) {
        if (!shows.isValid())
            QCOMPARE(page->currentBackgroundImage().toImage(), named("Tolva_Default_Big"));
        else if (ui::tag(page) == PosterScrollView::kFirstPageTag + 1) // the page in sight
            QTRY_COMPARE_WITH_TIMEOUT(centre(page->currentBackgroundImage()), shows, 5000);
    }
}

void PosterScrollTest::replacedCarouselLeavesNoTimer()
{
    TestClock clock;
    ViewTest::TestWindow window;
    // The home trades its banner (tag 55) for a new one on every banner reply.
    QPointer<PosterScrollView> first = makeCarousel(window.get(), QStringLiteral("ABC"));
    ui::setTag(first, 55);
    // Exactly one scheduled item belongs to the three-poster carousel. onePosterNeverMoves expects
    // zero for a single poster.
    QCOMPARE(Scheduler::pendingCount(first), 1);
    ViewTest::advance(clock, 3);
    // Found by its tag, as the home does, rather than through the pointer.
    ui::removeFromSuperview(ui::viewWithTag(window.get(), 55));
    // Runs any deferred deletion queued by the removal now, so the QPointer can show that the old
    // carousel is destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(first.isNull());
    // Created 3 s after the first, so the first carousel's beat would fall 4 s after this one
    // starts.
    PosterScrollView *second = makeCarousel(window.get(), QStringLiteral("ABCD"));
    ui::setTag(second, 55);
    // The new banner keeps its own beat, counted from its own start.
    ViewTest::advance(clock, 6.9);
    QCOMPARE(pageOf(second), 1.0);
    ViewTest::advance(clock, 0.6);
    // The second carousel turned at 7 s after its own start, not at the first carousel's schedule.
    QCOMPARE(pageOf(second), 2.0);
    ViewTest::advance(clock, 21);
    // In all, 28.5 s since the second carousel started. With four posters the beats give B at 7, C
    // at 14, D at 21 and a wrap to A at 28.
    QCOMPARE(pageOf(second), 1.0);
    QCOMPARE(litDot(second), 0);
}

QTEST_MAIN(PosterScrollTest)
#include "tst_posterscroll.moc"
