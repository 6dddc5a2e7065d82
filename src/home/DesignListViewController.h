#pragma once

#include "CollectionView.h"
#include "MovieModel.h"
#include "PagedList.h"
#include "ViewController.h"

#include <QList>
#include <QPointer>
#include <QString>

// Told of the poster the user tapped on a tag's page.
class DesignListDelegate
{
public:
    virtual ~DesignListDelegate() = default;
    virtual void designListSelectWithData(const MovieListModel &item) = 0;
};

// One tag's page of the custom channel: the grid of the tag's videos, one page on the paged-list
// piece, so a reply always fills the page that asked for it, whichever tab shows by then.
class DesignListViewController : public ViewController, public CollectionViewDataSource, public CollectionViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kDesignType = QStringLiteral("DESIGN_TYPE");
    static inline const QString kCellIdentifier = QStringLiteral("DesignCell");

    explicit DesignListViewController(QObject *parent = nullptr);
    ~DesignListViewController() override;

    void viewDidLoad() override;

    // The tag's stored list address (server, key pair and tagid), sent as it is.
    QString urlString;
    QList<MovieListModel> designArr;

    void setDesignListDelegate(DesignListDelegate *delegate) { m_delegate.set(delegate); }
    DesignListDelegate *designListDelegate() const { return m_delegate.get(); }
    CollectionView *collectionView() const { return m_collectionView; }
    // A request of this page is on its way.
    bool isLoading() const { return m_pages && m_pages->isLoading(); }

    void createCollectionView();
    // Asks for the tag's videos unless the page holds them already (or is asking for them).
    void requestDesgignWithItemString(const QString &url, const QString &identity);

    // The grid.
    int numberOfItems(CollectionView *, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *, const IndexPath &indexPath) override;

private:
    WeakDelegate<DesignListDelegate> m_delegate;
    QPointer<CollectionView> m_collectionView;
    PagedList *m_pages = nullptr;
};
