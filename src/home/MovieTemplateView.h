#pragma once

#include "CollectionView.h"
#include "Controls.h"
#include "MovieModel.h"

#include <QList>
#include <QPointer>
#include <QString>

class MovieTemplateDelegate
{
public:
    virtual ~MovieTemplateDelegate() = default;
    // A tap on a cell that shows an item of the module.
    virtual void movieItemSelectWithIndex(int index, const QString &type)
    {
        Q_UNUSED(index);
        Q_UNUSED(type);
    }
    // A tap on the title row ("更多").
    virtual void movieMoreClickWithType(const QString &type) { Q_UNUSED(type); }
};

// One module of the home: a title row (the module's name, "更多" on the right; the whole row
// is one button) over a fixed grid of poster cells, 3 for "custom" and 6 for any other type
// once the module has items. Cell i shows item i while there is one; the others keep the
// placeholder and take no taps.
class MovieTemplateView : public View, public CollectionViewDataSource, public CollectionViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kMoreButtonTag = 100;
    static constexpr int kTitleLabelTag = 10;
    static constexpr int kMoreLabelTag = 11;
    static constexpr qreal kTitleRowHeight = 28;
    static inline const QString kCustomType = QStringLiteral("custom");
    static inline const QString kRecommendForYouType = QStringLiteral("recommendForYou");
    static inline const QString kCellIdentifier = QStringLiteral("MovieCell");

    MovieTemplateView(const QRectF &frame, const QString &title, const QList<MovieListModel> &data, const QString &type,
                      QWidget *parent = nullptr);

    void setMovieTemplateDelegate(MovieTemplateDelegate *delegate) { m_movieTemplateDelegate.set(delegate); }
    MovieTemplateDelegate *movieTemplateDelegate() const { return m_movieTemplateDelegate.get(); }

    QString moreTitle() const { return m_moreTitle; }
    QString movieType() const { return m_movieType; }
    const QList<MovieListModel> &movieArray() const { return m_movieArray; }
    CollectionView *collectionView() const { return m_collectionView; }

    void updateTemplateViewWithData(const QList<MovieListModel> &data);
    void moreMovieClick(Button *button);

    int numberOfSections(CollectionView *) override { return 1; }
    int numberOfItems(CollectionView *, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    QSizeF sizeForItem(CollectionView *, const FlowLayout &, const IndexPath &) override;
    QMarginsF insetForSection(CollectionView *, const FlowLayout &, int) override;
    void didSelectItem(CollectionView *, const IndexPath &indexPath) override;

private:
    void createMoreBtn();
    void createCollectionView();

    QString m_moreTitle;
    QString m_movieType;
    QList<MovieListModel> m_movieArray;
    QPointer<CollectionView> m_collectionView;
    WeakDelegate<MovieTemplateDelegate> m_movieTemplateDelegate;
};
