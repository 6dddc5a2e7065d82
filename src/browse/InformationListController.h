#pragma once

#include "CollectionView.h"
#include "CustomViewController.h"
#include "PagedList.h"
#include "TopicModels.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

// A paged grid of news clips of one column ("information", "joy" or "sports"), thirty a
// page. Inside the news screen's pager it hides its bar and hands a tapped clip to the block
// the screen gave it; pushed by a sports section's "更多" it shows the bar (back button, no
// title) and opens the clip itself, with the section's label.
//
// Its tags travel as plain text; the query builder escapes them once.
class InformationListController : public CustomViewController,
                                  public CollectionViewDataSource,
                                  public CollectionViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kInfoListType = QStringLiteral("INFOLIST_TYPE");
    static inline const QString kInfoListRefreshType = QStringLiteral("INFOLIST_REFRESH_TYPE");
    static inline const QString kInfoListMoreType = QStringLiteral("INFOLIST_MORE_TYPE");
    static inline const QString kCellIdentifier = QStringLiteral("MovieCell");
    static inline const QString kSports = QStringLiteral("sports");
    static constexpr int kPageSize = 30;
    static constexpr QSizeF kCellSize{149, 105};

    using InformationItemBlock = std::function<void(const InformationListModel &item, int index)>;

    // initWithType:isNavHidden:
    InformationListController(const QString &type, bool isNavHidden, QObject *parent = nullptr);
    ~InformationListController() override;

    void viewDidLoad() override;

    QString cateType() const { return m_cateType; }
    bool isNavHidden() const { return m_isNavHidden; }
    QString itemCType() const { return m_itemCType; }
    QString levelOneTag() const { return m_levelOneTag; }
    QString levelTwoTag() const { return m_levelTwoTag; }
    QString levelThreeTag() const { return m_levelThreeTag; }
    QString subType() const { return m_subType; }
    void setSubType(const QString &label) { m_subType = label; }
    void setInformationItemBlock(InformationItemBlock block) { m_informationItemBlock = std::move(block); }

    const QList<InformationListModel> &infoArray() const { return m_infoArray; }
    CollectionView *collectionView() const { return m_collectionView; }
    PagedList *pages() const { return m_pages; }
    RefreshControl *headerControl() const { return m_pages ? m_pages->header() : nullptr; }
    RefreshControl *footerControl() const { return m_pages ? m_pages->footer() : nullptr; }

    // A page of an ordinary column with the tag; the first load goes out only while the list
    // shows no clips.
    void requestWithItemType(const QString &tag, const QString &identity);
    // A page of the sports column; an empty type or tag name is sent as an empty value.
    void requestLevelSportsWithTags(const QString &tags, const QString &typeName, const QString &tagName,
                                    const QString &identity);
    void headRefreshing();
    void footRefreshing();

    // The grid.
    int numberOfItems(CollectionView *, int) override { return int(m_infoArray.size()); }
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *, const IndexPath &indexPath) override;

private:
    void createCollectionView();
    void setupRefresh();
    // The address of a page of the list's last tags.
    QString pageAddress(quint64 page) const;
    void send(const QString &identity);

    QString m_cateType;
    bool m_isNavHidden = false;
    QString m_itemCType, m_levelOneTag, m_levelTwoTag, m_levelThreeTag, m_subType;
    InformationItemBlock m_informationItemBlock;
    QList<InformationListModel> m_infoArray;
    QPointer<CollectionView> m_collectionView;
    QPointer<PagedList> m_pages;
};
