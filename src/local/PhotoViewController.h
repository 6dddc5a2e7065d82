#pragma once

#include "CustomViewController.h"
#include "PhotoUrlList.h"
#include "TableView.h"

#include <QPointer>

// One album's photos as rows of four square thumbnails under the album's name; a thumbnail
// opens the full-screen viewer at that photo. The local media browser sets the name and the
// album's list before pushing it.
class PhotoViewController : public CustomViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 78;
    static constexpr int kPhotosPerRow = 4;
    static constexpr int kThumbnailTagBase = 100; // thumbnail of photo k: 100 + k
    static constexpr int kTableTag = 99;
    static inline const QString kPageName = QStringLiteral("PhotoView");
    static inline const QString kNoPhotosText = QStringLiteral("暂无数据");

    explicit PhotoViewController(QObject *parent = nullptr);

    QString groupName() const { return m_groupName; }
    void setGroupName(const QString &name) { m_groupName = name; }
    PhotoUrlList photoArray() const { return m_photoArray; }
    void setPhotoArray(PhotoUrlList photos) { m_photoArray = std::move(photos); }

    TableView *tableView() const { return m_table; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int numberOfRows(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRow(TableView *table, const IndexPath &indexPath) override;
    QWidget *viewForFooter(TableView *table, int section) override;
    qreal heightForFooter(TableView *table, int section) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

    // A thumbnail's action: the viewer at the button's photo.
    void viewPhotoDetail(QWidget *sender);

private:
    int photoCount() const { return m_photoArray ? int(m_photoArray->size()) : 0; }
    TableViewCell *buildRow(int row, const QString &identifier);
    void loadThumbnail(class ImageView *slot, const QString &url);

    QString m_groupName;
    PhotoUrlList m_photoArray;
    QPointer<TableView> m_table;
};
