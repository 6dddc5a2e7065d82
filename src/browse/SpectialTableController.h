#pragma once

#include "PagedList.h"
#include "SpecialTableViewCell.h"
#include "TableView.h"
#include "TopicModels.h"
#include "ViewController.h"

#include <QList>
#include <QPointer>
#include <QString>

// Told of the album the user tapped in a topic column.
class SpecialListDelegate
{
public:
    virtual ~SpecialListDelegate() = default;
    virtual void specialCategorySelectWithData(const SpecialListModel &album) = 0;
};

// One column's page of the topics screen: its albums as a paged table of wide pictures with
// their names, ten a page. The screen asks for the first page when the column's tab shows.
class SpectialTableController : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kSpecialType = QStringLiteral("SPECIAL_TYPE");
    static inline const QString kSpecRefreshType = QStringLiteral("SPEC_REFRESH_TYPE");
    static inline const QString kSpecMoreType = QStringLiteral("SPEC_MORE_TYPE");
    static inline const QString kCellIdentifier = QStringLiteral("SPECIALCELL");
    static constexpr int kPageSize = 10;
    static constexpr qreal kRowHeight = 185;
    // Pull-downs and pull-ups apply their rows, and a pull-up past the last page ends, this
    // long after.
    static constexpr double kPullDelay = 0.3;

    // initWithType: the column word the page asks for.
    explicit SpectialTableController(const QString &type, QObject *parent = nullptr);
    ~SpectialTableController() override;

    void viewDidLoad() override;

    QString specType() const { return m_specType; }
    void setSpecialListDelegate(SpecialListDelegate *delegate) { m_specialListDelegate.set(delegate); }
    SpecialListDelegate *specialListDelegate() const { return m_specialListDelegate.get(); }
    const QList<SpecialListModel> &specDataArr() const { return m_specDataArr; }
    TableView *tableView() const { return m_tableView; }
    // The page machine; null until the view has loaded.
    PagedList *pages() const { return m_pages; }
    RefreshControl *headerControl() const { return m_pages ? m_pages->header() : nullptr; }
    RefreshControl *footerControl() const { return m_pages ? m_pages->footer() : nullptr; }

    // A page of albums of the column under one of the three identities; the first load goes
    // out only while the page shows no albums.
    void requestSpecialWithType(const QString &type, const QString &identity);
    void headRefreshing();
    void footRefreshing();

    // The address a row asks for: the album's tall 478 × 634 picture turned into its wide
    // 478 × 312 one; any other address unchanged.
    static QString rowPictureAddress(const QString &normalImgLink);

    // The table.
    int numberOfRows(TableView *, int) override { return int(m_specDataArr.size()); }
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    qreal heightForRow(TableView *, const IndexPath &) override { return kRowHeight; }
    qreal heightForHeader(TableView *, int) override { return 0.1; }
    qreal heightForFooter(TableView *, int) override { return 0.1; }
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

private:
    void createTableView();
    void setupRefresh();
    TableViewCell *drawSpecialCellInTableView(TableView *tableView, const IndexPath &indexPath);

    QString m_specType;
    WeakDelegate<SpecialListDelegate> m_specialListDelegate;
    QList<SpecialListModel> m_specDataArr;
    QPointer<TableView> m_tableView;
    QPointer<PagedList> m_pages;
};
