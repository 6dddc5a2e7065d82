/*
 * Builds the people tab under a video player: a grid whose header holds a paged strip of people,
 * three per screen width, over a foldable profile box, and whose cells are the chosen person's
 * works, loaded page by page. requestStarInfoWithName posts once for the people; their reply
 * appends them, reloads the grid and asks for the first person's works through a PagedList that is
 * restarted for each name. A tap on a person or a fling that ends on a page reaches
 * starChooseWithIndex, which folds the header and restarts the works list. Unfolding the profile
 * reports a new header height, and referenceSizeForHeader hands that height back to the grid. Each
 * dequeued header is refilled from m_starPlayArr and m_currentStarIndex, so a reused header always
 * shows the module's current choice.
 */
#include "StarInfoViewController.h"
#include "AppTheme.h"

#include "AppSettings.h"
#include "BusyHUD.h"
#include "CommonMethod.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "MovieCollectionViewCell.h"
#include "PosterGridView.h"
#include "ProgressHUD.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "ServiceConstants.h"

#include <QTransform>
#include <QUrl>

#include <cmath>
#include <limits>

namespace {

qreal screenWidth()
{
    return DeviceProfile::current().width;
}

// Returns the profile only when it is a non-empty JSON string. A null, a number or an empty string
// gets the header's no-profile text.
QString profileText(const StarDetailModel &star)
{
    const QString profile = star.profile.isString() ? star.profile.toString() : QString();
    return profile.isEmpty() ? StarInfoHeadReusableView::noProfileText() : profile;
}

} // namespace

// The header ----------------------------------------------------------------------------------------

StarInfoHeadReusableView::StarInfoHeadReusableView(const QRectF &frame, QWidget *parent)
    : CollectionReusableView(parent)
{
    ui::setFrame(this, frame);
    createStarScrollView();
    createCellContent();
}

// Three buttons with 10 between them fill one screen width: (b + 10) * 3 equals the width. For a
// width of 375, b is 115, the buttons sit at x 5, 130 and 255, and the next page starts at 380.
qreal StarInfoHeadReusableView::buttonWidth()
{
    return (screenWidth() - 30) / 3;
}

void StarInfoHeadReusableView::createStarScrollView()
{
    // Paging keeps each page one screen width wide, and scrollViewDidEndDecelerating turns that
    // width back into a person index.
    m_starScrollView = new ScrollView(this);
    ui::setFrame(m_starScrollView, 0, 0, screenWidth(), kStripHeight);
    ui::setBackgroundColor(m_starScrollView, Qt::transparent);
    m_starScrollView->pagingEnabled = true;
    m_starScrollView->bounces = false;
    m_starScrollView->showsHorizontalScrollIndicator = false;
    m_starScrollView->showsVerticalScrollIndicator = false;
    m_starScrollView->setDelegate(this);
}

// Lays out the intro button (name, profile and a hidden arrow) below the strip, and the works
// title at y 235. resetBtnFrame restores these same frames and introTouch moves them.
void StarInfoHeadReusableView::createCellContent()
{
    const qreal w = screenWidth();
    auto *intro = new Button(QRectF(5, kStripHeight, w - 10, kFoldedIntroHeight), this);
    ui::setBackgroundColor(intro, Qt::transparent);
    ui::setTag(intro, kIntroTag);
    connect(intro, &Button::clicked, this, [this, intro] { introTouch(intro); });
    const qreal bw = intro->width();

    auto *name = new Label(QRectF(0, 0, bw, 19), intro);
    ui::setBackgroundColor(name, Qt::transparent);
    name->setFont(ui::systemFont(15));
    name->setTextColor(AppTheme::selectionGreen());
    ui::setTag(name, kNameTag);

    auto *profile = new Label(QRectF(0, 19, bw, 44), intro);
    ui::setBackgroundColor(profile, Qt::transparent);
    profile->setFont(ui::systemFont(14));
    profile->setTextColor(QColor::fromRgbF(0.5, 0.5, 0.5));
    profile->setNumberOfLines(0);
    ui::setTag(profile, kProfileTag);

    auto *arrow = new ImageView(Images::named(QStringLiteral("Media_arrowDown")), intro);
    // The 12-point arrow is centred across the box with its centre at y 69, the spot that
    // resetBtnFrame puts it back to.
    ui::setFrame(arrow, bw / 2 - 6, 69 - 6, 12, 12);
    ui::setTag(arrow, kArrowTag);
    arrow->hide();

    auto *worksTitle = new Label(QRectF(5, 235, w - 10, 19), this);
    ui::setBackgroundColor(worksTitle, Qt::transparent);
    worksTitle->setFont(ui::systemFont(15));
    worksTitle->setTextColor(ui::rgb(43, 43, 43));
    ui::setTag(worksTitle, kWorksTitleTag);
}

void StarInfoHeadReusableView::updataScrollViewConntentWithData(const QList<StarDetailModel> &stars, int index)
{
    if (!m_starScrollView)
        return;
    // m_starCount holds the number of buttons the last fill made, so the removal loop covers the
    // larger of the old and new counts and leaves no stale buttons behind.
    const int count = int(stars.size());
    // Out of the tree at once, deleted later: the tapped button may be the one asking.
    for (int i = 0; i < qMax(count, m_starCount); ++i)
        ui::removeFromSuperview(ui::viewWithTag(m_starScrollView->contentView(), kStarButtonTagBase + i));
    m_starCount = count;
    const qreal b = buttonWidth();
    const QPixmap arrow = Images::named(QStringLiteral("Media_starArrow"));
    const QSizeF arrowSize = Images::pointSize(arrow);
    for (int i = 0; i < count; ++i) {
        // Button i sits at (b + 10) * i + 5, so people 3 to 5 land on the second page.
        auto *button = new Button(QRectF((b + 10) * i + 5, 0, b, kStripHeight));
        ui::setBackgroundColor(button, Qt::transparent);
        button->setAdjustsImageWhenHighlighted(false);
        button->setImage(arrow, Button::Selected);
        // The arrow sits at the bottom centre, under the portrait.
        const qreal side = (b - arrowSize.width()) / 2;
        // The top inset pushes the Selected image down to the strip's bottom edge. With b 115 and
        // a 20-point arrow, each side inset is 47.5.
        button->imageEdgeInsets = QMarginsF(side, kStripHeight - arrowSize.height(), side, 0);
        ui::setTag(button, kStarButtonTagBase + i);
        connect(button, &Button::clicked, this, [this, button] { starChooseClick(button); });

        auto *portrait = new ImageView(button);
        ui::setFrame(portrait, 0, 13, b, 128);
        ui::setTag(portrait, kPortraitTagBase + i);
        const QJsonValue link = stars.at(i).imageLink;
        const QString address = link.isString() ? link.toString().trimmed() : QString();
        // A link that is missing, not a string or blank becomes an empty URL, so only the
        // placeholder shows.
        portrait->setImageWithUrl(address.isEmpty() ? QUrl() : QUrl(address),
                                  Images::named(QStringLiteral("Tolva_Default_Small")));

        m_starScrollView->addSubview(button);
        button->show();
        // Only the button of the chosen person is selected and shows the arrow; an index of -1
        // selects none.
        button->setSelected(i == index);
    }
    // The width is whole pages: 7 people need ceil(7 / 3) = 3 pages, so the content is three
    // screen widths wide.
    m_starScrollView->setContentSize(QSizeF(std::ceil(count / 3.0) * screenWidth(), kStripHeight));
    // An index outside the list leaves the intro box as it was.
    if (index >= 0 && index < count)
        updataStarInfoWithData(stars.at(index));
}

// Fills the intro box for one person. The grey background appears only once somebody is shown, and
// the arrow is revealed only when the profile is a non-empty string.
void StarInfoHeadReusableView::updataStarInfoWithData(const StarDetailModel &star)
{
    auto *intro = ui::viewWithTag<Button>(this, kIntroTag);
    if (!intro)
        return;
    ui::setBackgroundColor(intro, ui::rgb(241, 241, 241));
    if (auto *name = ui::viewWithTag<Label>(intro, kNameTag))
        name->setText(RecordJson::keyText(star.name));
    if (auto *profile = ui::viewWithTag<Label>(intro, kProfileTag))
        profile->setText(profileText(star));
    const QString profile = star.profile.isString() ? star.profile.toString() : QString();
    if (!profile.isEmpty()) {
        if (QWidget *arrow = ui::viewWithTag(intro, kArrowTag))
            arrow->show();
    }
    if (auto *title = ui::viewWithTag<Label>(this, kWorksTitleTag))
        title->setText(QStringLiteral("相关推荐"));
}

void StarInfoHeadReusableView::turnArrow(bool up)
{
    auto *arrow = ui::viewWithTag<ImageView>(this, kArrowTag);
    if (!arrow)
        return;
    const QPixmap down = Images::named(QStringLiteral("Media_arrowDown"));
    // The up arrow is the down image rotated 180 degrees, not a separate image.
    arrow->setImage(up ? down.transformed(QTransform().rotate(180)) : down);
}

// Folds the profile box back to the frames set in createCellContent. It runs before every change
// of person, matching kFoldedHeadHeight, which the module sets in starChooseWithIndex.
void StarInfoHeadReusableView::resetBtnFrame()
{
    auto *intro = ui::viewWithTag<Button>(this, kIntroTag);
    if (!intro)
        return;
    const qreal w = screenWidth();
    intro->setSelected(false);
    ui::setFrame(intro, 5, kStripHeight, w - 10, kFoldedIntroHeight);
    turnArrow(false);
    const qreal bw = intro->width();
    if (QWidget *profile = ui::viewWithTag(intro, kProfileTag))
        ui::setFrame(profile, 0, 19, bw, 44);
    if (QWidget *arrow = ui::viewWithTag(intro, kArrowTag))
        ui::setFrame(arrow, bw / 2 - arrow->width() / 2.0, 69 - arrow->height() / 2.0, arrow->width(), arrow->height());
    if (QWidget *title = ui::viewWithTag(this, kWorksTitleTag))
        ui::setFrame(title, 5, 235, w - 10, 19);
}

void StarInfoHeadReusableView::starChooseClick(Button *sender)
{
    // The box is folded before the delegate is told, so the new person's profile starts folded.
    resetBtnFrame();
    if (StarInfoHeadDelegate *delegate = m_starInfoHeadDelegate.get())
        delegate->starChooseWithIndex(ui::tag(sender) - kStarButtonTagBase);
}

void StarInfoHeadReusableView::scrollViewDidEndDecelerating(ScrollView *scrollView)
{
    // The offset is truncated to a page, and the first person on that page is chosen: an offset of
    // 2 widths gives page 2 and index 6.
    const int page = int(scrollView->contentOffset().x() / screenWidth());
    const int index = 3 * page;
    // A page without a person (the strip was emptied meanwhile) chooses nobody.
    if (index < 0 || index >= m_starCount)
        return;
    for (int i = 0; i < m_starCount; ++i) {
        if (auto *button = ui::viewWithTag<Button>(scrollView->contentView(), kStarButtonTagBase + i))
            button->setSelected(i == index);
    }
    resetBtnFrame();
    if (StarInfoHeadDelegate *delegate = m_starInfoHeadDelegate.get())
        delegate->starChooseWithIndex(index);
}

// Toggles the profile between folded and unfolded. An empty profile does nothing.
void StarInfoHeadReusableView::introTouch(Button *sender)
{
    auto *profile = ui::viewWithTag<Label>(sender, kProfileTag);
    if (!profile || profile->text().isEmpty())
        return;
    const qreal w = screenWidth();
    const qreal bw = w - 10;
    // The heights are worked out here, not read back from the widgets, which keep whole points.
    qreal bh = kFoldedIntroHeight;
    if (sender->isSelected()) {
        sender->setSelected(false);
        turnArrow(false);
    } else {
        sender->setSelected(true);
        // The float maximum serves as an unbounded height, so only the width wraps the text.
        const QSizeF box(bw, std::numeric_limits<float>::max());
        // The 31 points cover the 19-point name line plus 12 below the text for the arrow. A text
        // 100 high gives bh 131, the title moves to y 291, and the reported header height is 310.
        bh = CommonMethod::sizeWithText(profile->text(), box, ui::systemFont(14)).height() + 31;
        turnArrow(true);
    }
    ui::setFrame(sender, 5, kStripHeight, bw, bh);
    ui::setFrame(profile, 0, 19, bw, bh - 31);
    if (QWidget *arrow = ui::viewWithTag(sender, kArrowTag))
        ui::setFrame(arrow, bw / 2 - arrow->width() / 2.0, bh - 6 - arrow->height() / 2.0, arrow->width(),
                     arrow->height());
    if (QWidget *title = ui::viewWithTag(this, kWorksTitleTag))
        ui::setFrame(title, 5, bh + 160, w - 10, 19);
    if (StarInfoHeadDelegate *delegate = m_starInfoHeadDelegate.get())
        delegate->starInfoShow(sender->isSelected(), bh + 179);
}

// The module -----------------------------------------------------------------------------------------

StarInfoViewController::StarInfoViewController(qreal height, const QString &movieType, QObject *parent)
    : VideoModulePage(QStringLiteral("StarInfoViewController"), height, parent)
    , m_sType(movieType)
{}

void StarInfoViewController::setVideoType(const QString &type)
{
    record(QStringLiteral("setVideoType"), {type});
    // The stored type is sent as columnType in each works page request.
    m_videoType = type;
}

void StarInfoViewController::viewDidLoad()
{
    VideoModulePage::viewDidLoad();
    // Resets the choice, header height and both lists before the grid is built, so a reload starts
    // with the first person, folded.
    m_currentStarIndex = 0;
    m_headHeight = kFoldedHeadHeight;
    m_starPlayArr.clear();
    m_starMovieArr.clear();
    createCollectionView();
}

void StarInfoViewController::createCollectionView()
{
    m_collectionView = new PosterGridView(QRectF(0, 0, screenWidth(), viewHeight()), kCellIdentifier, this, this);
    m_collectionView->registerSupplementaryClass(CollectionElementKind::Header, kHeaderIdentifier, [] {
        // Headers are built at the folded height; the grid later asks referenceSizeForHeader for
        // the real one.
        return new StarInfoHeadReusableView(QRectF(0, 0, screenWidth(), kFoldedHeadHeight));
    });
    ui::addSubview(view(), m_collectionView);

    // One page of a person's works, asked again for each person chosen.
    PagedList::Setup setup(QStringLiteral("recmd.people.related"), kWorksPageSize, {kRelatedStarMovieType, {}, {}});
    // m_videoType and m_worksName are read when each page is asked for, so setting the name and
    // then restarting fetches the new person's works.
    setup.query = [this](RequestQuery &query, quint64 page, int pageSize) {
        query.keyPair()
            .add(QStringLiteral("pageSize"), pageSize)
            .add(QStringLiteral("pageNo"), qint64(page))
            .add(QStringLiteral("columnType"), m_videoType)
            .add(QStringLiteral("name"), m_worksName);
    };
    setup.read = [this](const QJsonValue &reply) {
        const MovieModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
        // Rows go into m_starMovieArr through PagedList::rowsInto, together with the reply's total
        // page count.
        return PagedList::rowsInto(m_starMovieArr, model.listArray, model.totalPage);
    };
    setup.rowsChanged = [this] { reloadGrid(); };
    setup.busy = PagedList::Busy::Plain;
    setup.busyView = view();
    m_works = new PagedList(this, setup);
}

void StarInfoViewController::reloadGrid()
{
    if (m_collectionView)
        m_collectionView->reloadData();
}

void StarInfoViewController::requestStarInfoWithName(const QString &names, const QString &identity)
{
    record(QStringLiteral("requestStarInfoWithName"), {names, identity});
    view(); // the replies fill the grid
    // Once people are loaded, later calls send nothing, so the list is asked for at most once
    // while it is non-empty.
    if (!m_starPlayArr.isEmpty())
        return;
    // A fixed path on the API server, not a service of the table.
    const QString url =
        RequestQuery(AppSettings::address(AppSettings::servers().api, ServiceConstants::starProfilesPath))
            .keyPair()
            .add(QStringLiteral("name"), names)
            .url();
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    // The shared manager reports back to this module, and the reply arrives in didReceiveResponse
    // under the given identity.
    manager.setRemoteDelegate(this);
    manager.asyncPostRequestWithString(url, {}, identity);
}

// The second argument is ignored; the works list always uses the type given in its setup.
void StarInfoViewController::requestStarRelatedMovieWithName(const QString &name, const QString &)
{
    view(); // the grid and its pages
    // Another person: the works of the one chosen before are not wanted any more.
    m_worksName = name;
    if (m_works)
        m_works->restart();
}

void StarInfoViewController::didReceiveResponse(const QJsonValue &reply, const QString &identity)
{
    // Only the people reply is handled here. Works pages go to the PagedList, and any other
    // identity is ignored.
    if (identity == kStarInfoType) {
        hideBusyHUDs(view());
        const StarListModel group(CommonMethod::validateResult(reply, QStringLiteral("starProfileGroup")));
        // Appends rather than replaces; the guard in requestStarInfoWithName keeps a second batch
        // from being asked for.
        m_starPlayArr.append(group.starArray);
        reloadGrid();
        // Loads the first person's works to match m_currentStarIndex 0, which viewDidLoad set.
        if (!m_starPlayArr.isEmpty())
            requestStarRelatedMovieWithName(RecordJson::keyText(m_starPlayArr.first().name), kRelatedStarMovieType);
    }
}

void StarInfoViewController::didFailReceiveRemoteResponseWithError(const RemoteError &, const QString &identity)
{
    // The request layer shows its own toast; the grid keeps what it had and nothing stays busy
    // (the works' failures go to their pages).
    if (identity == kStarInfoType)
        hideBusyHUDs(view());
}

void StarInfoViewController::starChooseWithIndex(int index)
{
    // An index from a fling or tap that is not in the list changes nothing.
    if (index < 0 || index >= m_starPlayArr.size())
        return;
    m_currentStarIndex = index;
    m_headHeight = kFoldedHeadHeight;
    reloadGrid();
    requestStarRelatedMovieWithName(RecordJson::keyText(m_starPlayArr.at(index).name), kRelatedStarMovieType);
}

void StarInfoViewController::starInfoShow(bool unfolded, double height)
{
    // When unfolded, the height comes from introTouch (bh + 179); folding returns the fixed header
    // height.
    m_headHeight = unfolded ? height : kFoldedHeadHeight;
    reloadGrid();
}

CollectionViewCell *StarInfoViewController::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    // Poster cells are filled from m_starMovieArr using each record's imageLink.
    return MovieCollectionViewCell::dequeuePoster(collectionView, kCellIdentifier, indexPath, m_starMovieArr,
                                                  ui::rgb(43, 43, 43), &MovieListModel::imageLink);
}

CollectionReusableView *StarInfoViewController::viewForSupplementaryElement(CollectionView *collectionView,
                                                                            const QString &kind,
                                                                            const IndexPath &indexPath)
{
    // Only headers are supplied; any other kind gets nullptr.
    if (kind != CollectionElementKind::Header)
        return nullptr;
    auto *header = static_cast<StarInfoHeadReusableView *>(
        collectionView->dequeueReusableSupplementaryView(kind, kHeaderIdentifier, indexPath));
    if (!header)
        return nullptr;
    ui::setBackgroundColor(header, Qt::transparent);
    header->setStarInfoHeadDelegate(this);
    // Each dequeue refills the strip from the module's state. With no people loaded, the header is
    // left as it was built.
    if (!m_starPlayArr.isEmpty())
        header->updataScrollViewConntentWithData(m_starPlayArr, m_currentStarIndex);
    return header;
}

QSizeF StarInfoViewController::referenceSizeForHeader(CollectionView *, const FlowLayout &, int)
{
    return QSizeF(screenWidth(), m_headHeight);
}

void StarInfoViewController::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    // A selection outside the loaded works does nothing.
    if (indexPath.item() < 0 || indexPath.item() >= m_starMovieArr.size())
        return;
    const MovieListModel video = m_starMovieArr.at(indexPath.item());
    if (MovieStarInfoDelegate *delegate = m_movieStarInfoDelegate.get())
        delegate->relatedStarMovieSelectWithData(video, m_sType);
}

// Returns the live header of section 0, or nullptr when there is no grid or the view is not a
// StarInfoHeadReusableView.
StarInfoHeadReusableView *StarInfoViewController::headerView() const
{
    if (!m_collectionView)
        return nullptr;
    return qobject_cast<StarInfoHeadReusableView *>(
        m_collectionView->supplementaryView(CollectionElementKind::Header, 0));
}
