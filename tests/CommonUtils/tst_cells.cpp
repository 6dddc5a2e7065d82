/*
 * Tests the poster and news collection cells: their sub-view frames and fonts for a given size,
 * the play-count text, the picture shown when a cell is reused while an earlier slow download is
 * still pending, and the edit-mode delete toggle. A local fixed-reply server serves a slow red
 * picture and a prompt blue one. Every sub-view is found by its tag.
 */
#include "HttpServer.h"
#include "ImageLoader.h"
#include "Images.h"
#include "InformationCollectionViewCell.h"
#include "MovieCollectionViewCell.h"
#include "TestSupport.h"
#include "ViewTestHelpers.h"

#include <QTest>

namespace {

// A personal list in edit mode: what the toggles report.
class EditingList : public QObject, public MovieCellEditDelegate
{
public:
    // Each toggle report, in order, as (selected, index).
    QList<std::pair<bool, int>> reports;
    void itemHasSelect(bool selected, int index) override { reports << std::make_pair(selected, index); }
};

QImage pictureOf(QWidget *cell)
{
    return ui::viewWithTag<ImageView>(cell, MovieCollectionViewCell::kPictureTag)->image().toImage();
}

QImage placeholder()
{
    return Images::named(QStringLiteral("Tolva_Default_Small")).toImage();
}

// The test pictures are solid colours, so the centre pixel is enough to tell which one is showing.
QColor centre(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

} // namespace

class CellsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void posterCellFrames_data();
    void posterCellFrames();
    void newsCellFrames();
    void playCountText_data();
    void playCountText();
    void pictureRules_data();
    void pictureRules();
    void deleteToggle();

private:
    // One server serves all test functions; its replies are set once in initTestCase.
    FixedReplyServer server;
};

void CellsTest::initTestCase()
{
    QVERIFY(server.port() != 0);
    // The red picture is the slow one that pictureRules starts and then abandons by reusing the
    // cell; the blue one is what the reuse should end up showing.
    server.setReply(QStringLiteral("/slow.png"), HttpReply::picture(TestSupport::solidPng(Qt::red, {40, 40}), 400));
    server.setReply(QStringLiteral("/blue.png"), HttpReply::picture(TestSupport::solidPng(Qt::blue, {40, 40})));
}

void CellsTest::posterCellFrames_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::newRow("home grid 97 x 164") << QSizeF(97, 164);
    QTest::newRow("wide 149 x 105") << QSizeF(149, 105);
}

void CellsTest::posterCellFrames()
{
    QFETCH(QSizeF, size);
    const qreal w = size.width(), h = size.height();
    MovieCollectionViewCell cell(QRectF(QPointF(0, 0), size));
    TAKE_VIEW(ImageView, picture, &cell, MovieCollectionViewCell::kPictureTag);
    TAKE_VIEW(Label, title, &cell, MovieCollectionViewCell::kTitleTag);
    TAKE_VIEW(Label, count, &cell, MovieCollectionViewCell::kPlayCountTag);
    // For 97 × 164 this gives a picture of 0,0,97,130, a title from y 130 to 148, and a count from
    // y 148 to 162.
    QCOMPARE(ui::frame(picture), QRectF(0, 0, w, h - 34));
    QCOMPARE(ui::frame(title), QRectF(0, h - 34, w, 18));
    QCOMPARE(ui::frame(count), QRectF(0, h - 16, w, 14));
    // Until data is set, the picture shows the small default image.
    QCOMPARE(picture->image().toImage(), placeholder());
    QCOMPARE(title->font().pixelSize(), 12);
    QCOMPARE(title->textColor(), ui::rgb(43, 43, 43));
    QCOMPARE(title->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(count->font().pixelSize(), 11);
    QCOMPARE(count->textColor(), QColor::fromRgbF(0.5, 0.5, 0.5));
    QCOMPARE(count->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    // The mark and the delete toggle live inside the picture; the toggle sits top right at its
    // image's point size.
    QCOMPARE(cell.markImgView()->parentWidget(), picture);
    QCOMPARE(ui::frame(cell.markImgView()), QRectF(0, 0, 22, 18));
    const QSizeF toggle = Images::pointSize(Images::named(QStringLiteral("Parsonal_delete_unselected")));
    QCOMPARE(cell.deleteMovieBtn()->parentWidget(), picture);
    QCOMPARE(ui::frame(cell.deleteMovieBtn()), QRectF(QPointF(w - toggle.width(), 0), toggle));
    QCOMPARE(ui::tag(cell.deleteMovieBtn()), MovieCollectionViewCell::kDeleteTag);
    // The toggle stays hidden outside the edit mode.
    QVERIFY(cell.deleteMovieBtn()->isHidden());

    // A later size leaves the sub-views where they were built.
    cell.resize(200, 300);
    QCOMPARE(ui::frame(picture), QRectF(0, 0, w, h - 34));
}

void CellsTest::newsCellFrames()
{
    InformationCollectionViewCell cell(QRectF(0, 0, 149, 105));
    TAKE_VIEW(ImageView, picture, &cell, InformationCollectionViewCell::kPictureTag);
    TAKE_VIEW(Label, title, &cell, InformationCollectionViewCell::kTitleTag);
    // The picture takes 86 of the 105 points of height and the 19-point title fills the rest,
    // since 86 + 19 = 105.
    QCOMPARE(ui::frame(picture), QRectF(0, 0, 149, 86));
    QCOMPARE(ui::frame(title), QRectF(0, 86, 149, 19));
    QCOMPARE(title->font().pixelSize(), 12);
    QCOMPARE(title->textColor(), ui::rgb(43, 43, 43));
    // A null picture value still sets the title and leaves the placeholder in place.
    cell.updateInfoCellWithImage(QJsonValue(QJsonValue::Null), QStringLiteral("焦点新闻"));
    QCOMPARE(title->text(), QStringLiteral("焦点新闻"));
    QCOMPARE(picture->image().toImage(), placeholder());
}

void CellsTest::playCountText_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("shown");
    // Empty, zero and negative counts are shown as given, with no prefix. Positive counts get "播放:
    // ", and 12345 becomes 1.2万 while 123456789 becomes 1.2亿.
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("negative") << "-3"
                              << "-3";
    QTest::newRow("one") << "1"
                         << "播放: 1";
    QTest::newRow("ten thousands") << "12345"
                                   << "播放: 1.2万";
    QTest::newRow("hundred millions") << "123456789"
                                      << "播放: 1.2亿";
}

void CellsTest::playCountText()
{
    QFETCH(QString, rate);
    QFETCH(QString, shown);
    MovieCollectionViewCell cell(QRectF(0, 0, 97, 164));
    // The title's colour comes from the last argument as well.
    cell.setCollectionCellDataWithImage(QJsonValue(QJsonValue::Null), QStringLiteral("山海之间"), rate,
                                        QColor(Qt::red));
    QCOMPARE(ui::viewWithTag<Label>(&cell, MovieCollectionViewCell::kPlayCountTag)->text(), shown);
    auto *title = ui::viewWithTag<Label>(&cell, MovieCollectionViewCell::kTitleTag);
    QCOMPARE(title->text(), QStringLiteral("山海之间"));
    QCOMPARE(title->textColor(), QColor(Qt::red));
}

void CellsTest::pictureRules_data()
{
    QTest::addColumn<bool>("newsCell");
    QTest::addColumn<QJsonValue>("address");
    QTest::addColumn<QColor>("shows"); // invalid: the placeholder
    const QJsonValue blue(server.url(QStringLiteral("/blue.png")).toString());
    // The null marker, an empty string and a missing value all leave the placeholder; a real
    // address shows blue.
    QTest::newRow("reused for the null marker") << false << QJsonValue(QJsonValue::Null) << QColor();
    QTest::newRow("reused for an empty address") << false << QJsonValue(QString()) << QColor();
    QTest::newRow("reused for a missing address") << false << QJsonValue(QJsonValue::Undefined) << QColor();
    QTest::newRow("reused for another picture") << false << blue << QColor(Qt::blue);
    QTest::newRow("news cell reused for the null marker") << true << QJsonValue(QJsonValue::Null) << QColor();
    QTest::newRow("news cell reused for another picture") << true << blue << QColor(Qt::blue);
}

void CellsTest::pictureRules()
{
    QFETCH(bool, newsCell);
    QFETCH(QJsonValue, address);
    QFETCH(QColor, shows);
    // The base-class pointer owns either cell type, and fill hides the difference between their
    // two fill methods.
    std::unique_ptr<CollectionViewCell> cell;
    std::function<void(const QJsonValue &)> fill;
    if (newsCell) {
        auto *news = new InformationCollectionViewCell(QRectF(0, 0, 149, 105));
        cell.reset(news);
        fill = [news](const QJsonValue &a) { news->updateInfoCellWithImage(a, QStringLiteral("新闻")); };
    } else {
        auto *poster = new MovieCollectionViewCell(QRectF(0, 0, 97, 164));
        cell.reset(poster);
        fill = [poster](const QJsonValue &a) {
            poster->setCollectionCellDataWithImage(a, QStringLiteral("影片"), QStringLiteral("0"), Qt::black);
        };
    }
    // Emptied so that the slow picture cannot be served from memory by an earlier data row and
    // appear at once.
    ImageLoader::shared().clearMemory();
    // The cell showed one video whose picture is slow to come, then is reused for the next.
    fill(QJsonValue(server.url(QStringLiteral("/slow.png")).toString()));
    // The slow picture has not arrived yet, so the placeholder shows.
    QCOMPARE(pictureOf(cell.get()), placeholder());
    fill(address);
    if (shows.isValid())
        QTRY_COMPARE_WITH_TIMEOUT(centre(pictureOf(cell.get())), shows, 5000);
    // Waits until every download, the abandoned slow one included, has finished. processEvents
    // then lets any late delivery run, so the final check proves the red picture never replaced
    // the new content.
    QTRY_COMPARE_WITH_TIMEOUT(ImageLoader::shared().pendingCount(), 0, 5000);
    QCoreApplication::processEvents();
    if (shows.isValid())
        QCOMPARE(centre(pictureOf(cell.get())), shows);
    else
        QCOMPARE(pictureOf(cell.get()), placeholder());
}

void CellsTest::deleteToggle()
{
    ViewTest::TestWindow window;
    // Shown inside a window so that clicks reach the toggle.
    auto *cell = new MovieCollectionViewCell(QRectF(10, 80, 97, 164), window.get());
    cell->show();
    Button *toggle = cell->deleteMovieBtn();
    EditingList list;
    cell->setMovieCellEditDelegate(&list);
    // The reported index is the toggle's tag, so 1005 should appear in every report.
    ui::setTag(toggle, 1005);

    // Hidden (outside the edit mode): taps do nothing.
    QTest::mouseClick(toggle, Qt::LeftButton);
    QVERIFY(!toggle->isSelected());
    QVERIFY(list.reports.isEmpty());

    toggle->show();
    TAP(toggle);
    TAP(toggle);
    // Two taps select and then deselect, and each change is reported with the tag.
    QCOMPARE(list.reports, (QList<std::pair<bool, int>>{{true, 1005}, {false, 1005}}));

    // Without a delegate the toggle only flips.
    cell->setMovieCellEditDelegate(nullptr);
    TAP(toggle);
    QVERIFY(toggle->isSelected());
    // The count stays at the two earlier reports.
    QCOMPARE(list.reports.size(), 2);
}

QTEST_MAIN(CellsTest)
#include "tst_cells.moc"
