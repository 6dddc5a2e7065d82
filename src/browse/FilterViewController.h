#pragma once

#include "CollectionView.h"
#include "ColumnModels.h"
#include "Controls.h"
#include "ViewController.h"

#include <QList>
#include <QMap>
#include <QPointer>

// Told the choices when "完成" is tapped: {row's query field: chosen value text} and the row
// choices (row + 10 → chosen index as text), for the next sheet.
class FilterDelegate
{
public:
    virtual ~FilterDelegate() = default;
    virtual void filterFinishWithData(const QMap<QString, QString> &data, const QMap<int, QString> &selectData)
    {
        Q_UNUSED(data);
        Q_UNUSED(selectData);
    }
};

// One value of a filter row.
class FilterCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT
public:
    static constexpr int kTitleTag = 14;
    static constexpr QSizeF kCellSize{52, 16};

    explicit FilterCollectionViewCell(const QRectF &frame, QWidget *parent = nullptr);
    Label *titleLbl() const { return m_titleLbl; }
    void updataCellData(const QString &text);

private:
    QPointer<Label> m_titleLbl;
};

// The title of a filter row, on its tab-like picture.
class FilterHeadReusableView : public CollectionReusableView
{
    Q_OBJECT
public:
    static constexpr int kTitleTag = 11;
    static constexpr qreal kHeight = 25;

    explicit FilterHeadReusableView(const QRectF &frame, QWidget *parent = nullptr);
    void updataCellData(const QString &title);
};

// Below the last row: the sheet puts its "完成" button here.
class FilterFootReusableView : public CollectionReusableView
{
    Q_OBJECT
public:
    static constexpr qreal kHeight = 30;
    explicit FilterFootReusableView(const QRectF &frame, QWidget *parent = nullptr);
};

// A column's filter sheet: one row per filter dimension, one small cell per value, exactly one
// value chosen per row. The column screen opens, slides and closes it; the sheet builds the
// rows, keeps the choices and reports them on "完成".
class FilterViewController : public ViewController, public CollectionViewDataSource, public CollectionViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kCellIdentifier = QStringLiteral("FilterCell");
    static inline const QString kHeaderIdentifier = QStringLiteral("HeaderViewR");
    static inline const QString kFooterIdentifier = QStringLiteral("FooterViewR");
    static constexpr int kLineTag = 1000;
    // The "完成" button's tag, for the tour.
    static constexpr int kFinishTag = 1010;

    // initWithData:withSelectData: the rows and the last finished choices (empty: none yet).
    FilterViewController(const QList<FilterDetailModel> &rows, const QMap<int, QString> &choices,
                         QObject *parent = nullptr);
    ~FilterViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setFilterDelegate(FilterDelegate *delegate) { m_delegate.set(delegate); }
    FilterDelegate *filterDelegate() const { return m_delegate.get(); }

    const QList<FilterDetailModel> &filterArr() const { return m_filterArr; }
    const QMap<int, QString> &selectDic() const { return m_selectDic; }
    CollectionView *collectionView() const { return m_collectionView; }
    Button *backButton() const { return m_backButton; }

    CollectionView *createCollectionViewWithFrame(const QRectF &frame);
    void finishClick();

    // A row's values: its raw "values" when that is an array, else none.
    static QStringList valuesOf(const FilterDetailModel &row);

    // The rows.
    int numberOfSections(CollectionView *) override;
    int numberOfItems(CollectionView *, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    CollectionReusableView *viewForSupplementaryElement(CollectionView *collectionView, const QString &kind,
                                                        const IndexPath &indexPath) override;
    QSizeF referenceSizeForHeader(CollectionView *, const FlowLayout &layout, int section) override;
    QSizeF referenceSizeForFooter(CollectionView *, const FlowLayout &layout, int section) override;
    void didSelectItem(CollectionView *collectionView, const IndexPath &indexPath) override;

private:
    int chosenIndex(int row) const;
    void paintCell(FilterCollectionViewCell *cell, bool chosen);
    void createFinishButton(QWidget *footer);

    WeakDelegate<FilterDelegate> m_delegate;
    QList<FilterDetailModel> m_filterArr;
    QMap<int, QString> m_selectDic;
    QPointer<CollectionView> m_collectionView;
    QPointer<Button> m_backButton;
};
