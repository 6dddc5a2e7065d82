#pragma once

#include "CollectionView.h"
#include "CustomViewController.h"
#include "LocalMediaLibrary.h"
#include "PhotoLibrary.h"
#include "PhotoUrlList.h"
#include "TableView.h"

class Button;
class SegmentedControl;

// The phone's own media, opened from the Personal tab: the photo albums, the songs and the
// videos under a strip of three segments. Every list is read once, when the screen loads; a
// tap opens the album's photo grid, the music player or the movie player on the local file.
class LocalMediaViewController : public CustomViewController,
                                 public CollectionViewDataSource,
                                 public CollectionViewDelegate,
                                 public TableViewDataSource,
                                 public TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kSegmentsTag = 100;
    static constexpr int kMusicTableTag = 10, kVideoTableTag = 11;
    // The display button over segment i has the tag 12 - i.
    static constexpr int kSegmentButtonTagBase = 12;
    static constexpr qreal kRowHeight = 70;
    static inline const QString kCellIdentifier = QStringLiteral("LocalCellIdentifier");
    static inline const QString kMusicIdentifier = QStringLiteral("LOCAL_MUSIC_TYPE");
    static inline const QString kVideoIdentifier = QStringLiteral("LOCAL_VIDEO_TYPE");

    explicit LocalMediaViewController(QObject *parent = nullptr);
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // "%02d:%02d:%02d" of the whole seconds.
    static QString durationText(double seconds);
    // An album's shown name: "相机胶卷" for the camera roll, every other name as it is.
    static QString shownAlbumName(const QString &name);

    void mediaSegmentSelect(int index);

    const QList<PhotoAlbum> &groupArray() const { return m_groupArray; }
    const QList<PhotoUrlList> &photoArray() const { return m_photoArray; }
    const QStringList &movArray() const { return m_movArray; }
    const QList<MediaItem> &mp4Array() const { return m_mp4Array; }
    const QList<MediaItem> &musicArray() const { return m_musicArray; }
    SegmentedControl *segments() const { return m_segments; }
    View *photoView() const { return m_photoView; }
    View *musicView() const { return m_musicView; }
    View *videoView() const { return m_videoView; }
    CollectionView *collectionView() const { return m_collectionView; }
    TableView *musicTable() const { return m_musicTable; }
    TableView *videoTable() const { return m_videoTable; }

    // Grid
    int numberOfItems(CollectionView *, int section) override;
    CollectionViewCell *cellForItem(CollectionView *, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *, const IndexPath &indexPath) override;
    // Tables
    int numberOfRows(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRow(TableView *, const IndexPath &) override { return kRowHeight; }
    qreal heightForHeader(TableView *, int) override { return 0.1; }
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

private:
    void initLibraryData();
    void createHeadView();
    void setMediaSubViewContent();
    void createPhotoView();
    void getLibraryPhotoSource();
    void getGroup(const PhotoAlbum &album, const PhotoUrlList &list);
    void getLibraryVideoSource();
    void getLibraryMusicSource();
    View *createContentView();
    TableView *createTable(View *content, int tag);
    TableViewCell *drawMusicCellWithTable(TableView *table, int row);
    TableViewCell *drawVideoCellWithTable(TableView *table, int row);
    void openVideo(const QString &url, const QString &name);

    QList<PhotoAlbum> m_groupArray;
    QList<PhotoUrlList> m_photoArray;
    QStringList m_movArray;
    QList<MediaItem> m_mp4Array;
    QList<MediaItem> m_musicArray;
    View *m_headView = nullptr;
    SegmentedControl *m_segments = nullptr;
    QList<Button *> m_segmentButtons; // by segment
    View *m_photoView = nullptr;
    View *m_musicView = nullptr;
    View *m_videoView = nullptr;
    CollectionView *m_collectionView = nullptr;
    TableView *m_musicTable = nullptr;
    TableView *m_videoTable = nullptr;
    qreal m_barHeight = 64;
};
