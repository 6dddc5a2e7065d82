/*
 * Builds the local media screen: a strip of three segments over an album grid, a song table and a
 * video table. viewDidLoad builds the strip, its display buttons and the album grid, then starts
 * three library reads whose callbacks append to the member lists and reload whichever view already
 * exists. The song and video views are made only when their segment is first chosen, and
 * mediaSegmentSelect raises the chosen view. Cells get their text at once and fetch pictures
 * later, checked against a QPointer and an item property so that a deleted or reused cell ignores
 * late results. A tap pushes the photo grid, the music player or the movie player.
 */
#include "LocalMediaViewController.h"

#include "AppTheme.h"
#include "Controls.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "LocalLog.h"
#include "LocalMediaCells.h"
#include "MovieType.h"
#include "NimboMovieViewController.h"
#include "NimboMusicViewController.h"
#include "ParsonalDefault.h"
#include "PhotoViewController.h"

#include <QPointer>

LocalMediaViewController::LocalMediaViewController(QObject *parent)
    : CustomViewController(parent)
{}

QString LocalMediaViewController::durationText(double seconds)
{
    // Negative input clamps to 0 and fractions are dropped. Hours are s / 3600 and are not capped.
    // Minutes are the whole minutes left after the hours. Example: 3725.9 gives s = 3725, 3725 /
    // 3600 = 1, 62 - 60 = 2 and 3725 % 60 = 5, so "01:02:05". The text widens past two hour
    // digits: 360000 gives "100:00:00".
    const qint64 s = qint64(std::max(0.0, seconds));
    return QString::asprintf("%02lld:%02lld:%02lld", s / 3600, s / 60 - 60 * (s / 3600), s % 60);
}

QString LocalMediaViewController::shownAlbumName(const QString &name)
{
    return name == QLatin1String(FolderPhotoLibrary::kCameraRoll) ? QStringLiteral("相机胶卷") : name;
}

// The order matters. The display buttons read the segment count and frame from the control
// createHeadView makes. The album callback reloads m_collectionView without a null check, so the
// grid is made before the reads start. The song and video tables don't exist yet, and their
// callbacks check for that.
void LocalMediaViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), Qt::white);
    setNaviBarTitle(QStringLiteral("本地媒体"));
    initLibraryData();
    createHeadView();
    setMediaSubViewContent();
    createPhotoView();
    getLibraryPhotoSource();
    getLibraryVideoSource();
    getLibraryMusicSource();
}

void LocalMediaViewController::viewWillAppear(bool animated)
{
    CustomViewController::viewWillAppear(animated);
    setNaviBarToolViewHidden();
}

void LocalMediaViewController::initLibraryData()
{
    // m_groupArray and m_photoArray stay parallel: index i of each belongs to the same album.
    m_groupArray.clear();
    m_photoArray.clear();
    m_movArray.clear();
    m_mp4Array.clear();
    m_musicArray.clear();
}

void LocalMediaViewController::createHeadView()
{
    const qreal W = DeviceProfile::current().width;
    // The strip is 38 high under the bar at m_barHeight. Content views start at m_barHeight + 38,
    // so they sit just under it.
    m_headView = new View(QRectF(0, m_barHeight, W, 38));
    ui::setBackgroundColor(m_headView, Qt::transparent);
    ui::addSubview(view(), m_headView);
    m_segments = new SegmentedControl(ParsonalDefault::loaclMediaType());
    ui::setTag(m_segments, kSegmentsTag);
    // The control is centred in the 38-high strip: 5 points above and below, 21 on each side. With
    // W = 320 it is 278 wide, starting at x 21.
    ui::setFrame(m_segments, 0, 0, W - 42, 28);
    ui::setCenter(m_segments, QPointF(W / 2, 19));
    m_segments->tintColor = AppTheme::selectionGreen();
    m_segments->setSelectedSegmentIndex(0);
    connect(m_segments, &SegmentedControl::valueChanged, this, &LocalMediaViewController::mediaSegmentSelect);
    ui::addSubview(m_headView, m_segments);
}

void LocalMediaViewController::setMediaSubViewContent()
{
    // Table entry k belongs to segment 2 - k. The buttons only show: a tap goes to the
    // segment beneath.
    const QStringList titles = ParsonalDefault::loaclMediaTitleType();
    const QStringList icons = ParsonalDefault::loaclMediaImageType();
    const QStringList pressed = ParsonalDefault::loaclMediaImagePressType();
    const int count = m_segments->numberOfSegments();
    // Each button covers one segment. With a 278-wide control and 3 segments, each button is about
    // 92.7 wide.
    const qreal width = ui::frame(m_segments).width() / count, height = ui::frame(m_segments).height();
    for (int i = 0; i < count; ++i) {
        // The lists are read in reverse: with 3 segments, button 0 uses entry 2 and button 2 uses
        // entry 0.
        const int k = count - 1 - i;
        auto *button = new Button(QRectF(i * width, 0, width, height));
        // With the base of 12, the tags are 12, 11 and 10. mediaSegmentSelect turns a tag back
        // into i as 12 - tag.
        ui::setTag(button, kSegmentButtonTagBase - i);
        ui::setBackgroundColor(button, Qt::transparent);
        button->setTitle(titles.value(k));
        // Segment 0 starts selected (createHeadView), so only button 0 starts with the pressed
        // picture and white title.
        const bool selected = i == 0;
        button->setImage(Images::named(selected ? pressed.value(k) : icons.value(k)));
        button->setTitleColor(selected ? QColor(Qt::white) : QColor(Qt::gray));
        ui::setUserInteractionEnabled(button, false);
        ui::addSubview(m_segments, button);
        m_segmentButtons.append(button);
    }
}

void LocalMediaViewController::mediaSegmentSelect(int index)
{
    const QStringList icons = ParsonalDefault::loaclMediaImageType();
    const QStringList pressed = ParsonalDefault::loaclMediaImagePressType();
    const int count = int(m_segmentButtons.size());
    for (int i = 0; i < count; ++i) {
        Button *button = m_segmentButtons.at(i);
        const int k = count - 1 - i;
        // kSegmentButtonTagBase - tag gives back i, so button i is selected exactly when index ==
        // i. Example: index 2 highlights the button tagged 10, drawn from entry k = 0. An index
        // outside 0..2 greys every button and raises no view.
        const bool selected = index == kSegmentButtonTagBase - ui::tag(button);
        button->setTitleColor(selected ? QColor(Qt::white) : QColor(Qt::gray));
        button->setImage(Images::named(selected ? pressed.value(k) : icons.value(k)));
    }
    if (index == 0) {
        // The photo view exists from viewDidLoad on, so only the other two need creating.
        m_photoView->raise();
    } else if (index == 1) {
        if (!m_musicView) {
            m_musicView = createContentView();
            // From here on m_musicTable is set, so songs that arrive later reload it. The table
            // already shows the songs that came before it was made.
            m_musicTable = createTable(m_musicView, kMusicTableTag);
        }
        m_musicView->raise();
    } else if (index == 2) {
        if (!m_videoView) {
            m_videoView = createContentView();
            m_videoTable = createTable(m_videoView, kVideoTableTag);
        }
        m_videoView->raise();
    }
    // The bar stays in front of the content.
    if (m_viewNaviBar())
        m_viewNaviBar()->raise();
}

View *LocalMediaViewController::createContentView()
{
    const DeviceProfile &screen = DeviceProfile::current();
    // The view fills the screen below the strip. Example with a 320 × 568 screen: y 102, height
    // 568 - 64 - 38 = 466.
    auto *content = new View(QRectF(0, m_barHeight + 38, screen.width, screen.height - m_barHeight - 38));
    ui::setBackgroundColor(content, Qt::white);
    ui::addSubview(view(), content);
    return content;
}

TableView *LocalMediaViewController::createTable(View *content, int tag)
{
    auto *table = new TableView(QRectF(0, 0, content->width(), content->height()), TableView::Style::Grouped);
    ui::setTag(table, tag);
    ui::setBackgroundColor(table, Qt::transparent);
    table->rowHeight = kRowHeight;
    table->setDataSource(this);
    table->setDelegate(this);
    ui::addSubview(content, table);
    // This reload runs before the caller stores the pointer, which is why numberOfRows identifies
    // the table by its tag.
    table->reloadData();
    return table;
}

void LocalMediaViewController::createPhotoView()
{
    m_photoView = createContentView();
    FlowLayout layout;
    // Items are 94 × 115 with 9-point insets and gaps. On a 320-wide screen, 302 points remain
    // inside the insets; three items and two gaps take 300 of them, while four would need 403.
    layout.itemSize = QSizeF(LocalCollectionViewCell::kSize);
    layout.sectionInset = QMarginsF(9, 9, 9, 9);
    layout.minimumInteritemSpacing = 9;
    layout.minimumLineSpacing = 9;
    const DeviceProfile &screen = DeviceProfile::current();
    // The grid's height is computed from the screen, not from m_photoView. With a height of 568 it
    // is 568 - 49 - 64 = 455.
    m_collectionView = new CollectionView(QRectF(0, 0, screen.width, screen.height - 49 - m_barHeight), layout);
    ui::setBackgroundColor(m_collectionView, Qt::transparent);
    // The factory creates LocalCollectionViewCell, which is what lets cellForItem static_cast what
    // it dequeues.
    m_collectionView->registerClass(kCellIdentifier, [] { return new LocalCollectionViewCell; });
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    ui::addSubview(m_photoView, m_collectionView);
    m_collectionView->reloadData();
}

void LocalMediaViewController::getLibraryPhotoSource()
{
    PhotoLibrary::shared().enumerateAlbums(
        this,
        [this](const QList<PhotoAlbum> &albums) {
            // Each album adds an entry to m_groupArray and a new shared list to m_photoArray at
            // the same index. getGroup fills that list later.
            for (const PhotoAlbum &album : albums) {
                m_groupArray.append(album);
                auto list = std::make_shared<QStringList>();
                m_photoArray.append(list);
                getGroup(album, list);
                // The album shows before its photos have been listed.
                m_collectionView->reloadData();
            }
        },
        [](const PhotoLibraryError &error) {
            // On failure, both log lines go out and nothing else changes: the grid stays empty.
            qCInfo(lcLocal).noquote() << "相册访问失败 =" << error.description;
            qCInfo(lcLocal).noquote() << (error.accessDenied
                                              ? QStringLiteral("无法访问相册.请在'设置->定位服务'设置为打开状态.")
                                              : QStringLiteral("相册访问失败."));
        });
}

void LocalMediaViewController::getGroup(const PhotoAlbum &album, const PhotoUrlList &list)
{
    // The list is shared with any grid already opened on the album: it fills in place.
    PhotoLibrary::shared().enumerateAssets(album, this, [this, list](const QList<PhotoAsset> &assets) {
        // Photos go to the album's own list. Every other asset type from every album is added to
        // the single m_movArray that feeds the video table's tail rows. No check for repeats is
        // made, so a URL listed by two albums is added twice.
        for (const PhotoAsset &asset : assets) {
            if (asset.type == PhotoAsset::Type::Photo)
                list->append(asset.url);
            else
                m_movArray.append(asset.url);
        }
        // Only the video table is reloaded: the grid shows albums, not photo counts, so new photos
        // need no reload.
        if (m_videoTable)
            m_videoTable->reloadData();
    });
}

void LocalMediaViewController::getLibraryVideoSource()
{
    LocalMediaLibrary::shared().videos(this, [this](const QList<MediaItem> &videos) {
        // These items make up the first rows of the video table, ahead of the album videos in
        // m_movArray.
        m_mp4Array.append(videos);
        if (m_videoTable)
            m_videoTable->reloadData();
    });
}

void LocalMediaViewController::getLibraryMusicSource()
{
    LocalMediaLibrary::shared().songs(this, [this](const QList<MediaItem> &songs) {
        m_musicArray.append(songs);
        if (m_musicTable)
            m_musicTable->reloadData();
    });
}

int LocalMediaViewController::numberOfItems(CollectionView *, int)
{
    // The section is ignored: the grid's album count is returned for any section.
    return int(m_groupArray.size());
}

CollectionViewCell *LocalMediaViewController::cellForItem(CollectionView *collection, const IndexPath &indexPath)
{
    auto *cell = static_cast<LocalCollectionViewCell *>(collection->dequeueReusableCell(kCellIdentifier, indexPath));
    // A row outside the album list gets the cell back unfilled.
    if (indexPath.row < 0 || indexPath.row >= m_groupArray.size())
        return cell;
    const PhotoAlbum album = m_groupArray.at(indexPath.row);
    // The poster is cleared first so that a reused cell doesn't show the previous album's poster
    // while the new one loads.
    cell->setCollectionCellDataWithImage(QPixmap(), shownAlbumName(album.name));
    // A reused cell may be filled for another album by the time the poster arrives.
    QPointer<LocalCollectionViewCell> target(cell);
    cell->setProperty("album", album.folder);
    PhotoLibrary::shared().posterImage(album, cell, [target, folder = album.folder](const PhotoImage &poster) {
        // The cell is only updated if it still exists, still holds this album's folder, and the
        // poster is not a null image. Otherwise the cleared poster stays.
        if (target && target->property("album").toString() == folder && !poster.image.isNull())
            target->posterView()->setImage(QPixmap::fromImage(poster.image));
    });
    return cell;
}

void LocalMediaViewController::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_groupArray.size() || !navigationController())
        return;
    auto grid = std::make_unique<PhotoViewController>();
    grid->setGroupName(shownAlbumName(m_groupArray.at(indexPath.row).name));
    // The grid gets the album's shared list, not a copy of its contents, so photos listed after
    // the push still reach it.
    grid->setPhotoArray(m_photoArray.at(indexPath.row));
    grid->hidesBottomBarWhenPushed = true;
    navigationController()->pushViewController(std::move(grid), true);
}

int LocalMediaViewController::numberOfRows(TableView *table, int)
{
    // By tag: a table is asked while it is being made, before it is kept.
    if (ui::tag(table) == kMusicTableTag)
        return int(m_musicArray.size());
    if (ui::tag(table) == kVideoTableTag)
        return int(m_mp4Array.size() + m_movArray.size());
    return 0;
}

TableViewCell *LocalMediaViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    if (ui::tag(table) == kMusicTableTag)
        return drawMusicCellWithTable(table, indexPath.row);
    // Any table not tagged for music is treated as the video table.
    return drawVideoCellWithTable(table, indexPath.row);
}

TableViewCell *LocalMediaViewController::drawMusicCellWithTable(TableView *table, int row)
{
    auto *cell = static_cast<LocalTableViewCell *>(table->dequeueReusableCell(kMusicIdentifier));
    // dequeueReusableCell can return null here, and then a new cell is made with the same
    // identifier.
    if (!cell)
        cell = new LocalTableViewCell(kMusicIdentifier);
    // value() returns a default item for an out-of-range row, so such a row shows only the
    // fallback picture.
    const MediaItem song = m_musicArray.value(row);
    const QPixmap fallback = Images::named(QStringLiteral("music_default.png"));
    cell->updataCellWithImage(fallback, song.title, song.artist);
    cell->setProperty("item", song.path);
    if (song.hasArtwork) {
        QPointer<LocalTableViewCell> target(cell);
        LocalMediaLibrary::shared().artwork(song, QSize(70, 70), cell, [target, path = song.path](const QImage &art) {
            // The 70 × 70 artwork replaces the fallback only if the cell still shows this song's
            // path and the image is not null.
            if (target && target->property("item").toString() == path && !art.isNull())
                target->picture()->setImage(QPixmap::fromImage(art));
        });
    }
    return cell;
}

TableViewCell *LocalMediaViewController::drawVideoCellWithTable(TableView *table, int row)
{
    auto *cell = static_cast<LocalTableViewCell *>(table->dequeueReusableCell(kVideoIdentifier));
    if (!cell)
        cell = new LocalVideoTableViewCell(kVideoIdentifier);
    QPointer<LocalTableViewCell> target(cell);
    // Rows below the library video count show library videos; the rest index m_movArray. Example:
    // with 3 library videos and 2 album videos, row 4 shows m_movArray[1].
    if (row < m_mp4Array.size()) {
        const MediaItem video = m_mp4Array.at(row);
        // The length goes in the cell's second label, formatted by durationText.
        cell->updataCellWithImage(QPixmap(), video.title, durationText(video.duration));
        cell->setProperty("item", video.path);
        if (video.hasArtwork) {
            LocalMediaLibrary::shared().artwork(video, QSize(115, 66), cell,
                                                [target, path = video.path](const QImage &art) {
                                                    if (target && target->property("item").toString() == path)
                                                        target->picture()->setImage(QPixmap::fromImage(art));
                                                });
        }
        return cell;
    }
    // An index past m_movArray gives an empty URL, which leaves the row blank.
    const QString url = m_movArray.value(row - int(m_mp4Array.size()));
    cell->updataCellWithImage(QPixmap(), QString(), QString());
    cell->setProperty("item", url);
    // The name, thumbnail and length come from three separate look-ups that can arrive in any
    // order. Each one applies only while current() is true, that is, while the cell is alive and
    // still bound to this URL.
    const auto current = [target, url] { return target && target->property("item").toString() == url; };
    // A failed look-up changes nothing.
    PhotoLibrary &library = PhotoLibrary::shared();
    library.assetForUrl(url, cell, [target, current](const std::optional<PhotoAsset> &asset, const QString &) {
        if (asset && current())
            target->title()->setText(asset->fileName);
    });
    library.thumbnail(url, cell, [target, current](const PhotoImage &picture) {
        if (!picture.image.isNull() && current())
            target->picture()->setImage(QPixmap::fromImage(picture.image));
    });
    library.duration(url, cell, [target, current](double seconds, const QString &error) {
        if (error.isEmpty() && current())
            target->name()->setText(durationText(seconds));
    });
    return cell;
}

void LocalMediaViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    // The row is deselected before any early return, so even a tap that opens nothing leaves no
    // highlight.
    table->deselectRow(indexPath, false);
    if (!navigationController())
        return;
    const int row = indexPath.row;
    if (ui::tag(table) == kMusicTableTag) {
        if (row < 0 || row >= m_musicArray.size())
            return;
        // The player gets the tapped song's URL, its index and the whole list, so it can step to
        // the songs around it.
        auto player = std::make_unique<NimboMusicViewController>(m_musicArray.at(row).assetUrl);
        player->setCurrentIndex(row);
        player->setUrlArray(m_musicArray);
        player->hidesBottomBarWhenPushed = true;
        navigationController()->pushViewController(std::move(player), true);
        return;
    }
    // Negative video rows are ignored. Rows past both lists give an empty URL, which is handled
    // below.
    if (row < 0)
        return;
    if (row < m_mp4Array.size()) {
        openVideo(m_mp4Array.at(row).assetUrl, m_mp4Array.at(row).title);
        return;
    }
    const QString url = m_movArray.value(row - int(m_mp4Array.size()));
    if (url.isEmpty())
        return;
    // The album's video opens once the library has found it; a failed look-up does nothing.
    PhotoLibrary::shared().assetForUrl(url, this, [this, url](const std::optional<PhotoAsset> &asset, const QString &) {
        if (asset)
            openVideo(url, asset->fileName);
    });
}

void LocalMediaViewController::openVideo(const QString &url, const QString &name)
{
    if (!navigationController())
        return;
    // The movie player opens in landscape with no controls, full screen when it exposes a player,
    // and is pushed without animation.
    auto player = std::make_unique<NimboMovieViewController>(url);
    player->isPortrait = false;
    player->movieCateType = MovieType::kLocal;
    player->movieVideoName = name;
    if (MoviePlayer *movie = player->moviePlayer()) {
        movie->setControlStyle(MoviePlayer::ControlStyle::None);
        movie->setFullscreen(true);
    }
    player->hidesBottomBarWhenPushed = true;
    navigationController()->pushViewController(std::move(player), false);
}
