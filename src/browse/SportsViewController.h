#pragma once

#include "Controls.h"
#include "ScrollView.h"
#include "SportsListViewController.h"
#include "ViewController.h"

#include <QPointer>
#include <QStringList>

// Told of what the football page's list reports.
class FootSportsDelegate
{
public:
    virtual ~FootSportsDelegate() = default;
    virtual void moreFootSportsClickWithType(const QString &label) { Q_UNUSED(label); }
    virtual void footSportsClickToPlayWithData(const InformationListModel &item, const QString &label, int index)
    {
        Q_UNUSED(item);
        Q_UNUSED(label);
        Q_UNUSED(index);
    }
};

// The football page of the sports column: a strip of the football tags over a sectioned list
// of the chosen tag's groups. The first tag is chosen when the page loads; choosing a tag
// empties the list at once and asks for the tag's groups.
class SportsViewController : public ViewController, public ScrollViewDelegate, public SportsListDelegate
{
    Q_OBJECT
public:
    static constexpr qreal kStripHeight = 40;

    explicit SportsViewController(QObject *parent = nullptr);
    ~SportsViewController() override;

    void viewDidLoad() override;

    void setFootSportsDelegate(FootSportsDelegate *delegate) { m_footSportsDelegate.set(delegate); }
    FootSportsDelegate *footSportsDelegate() const { return m_footSportsDelegate.get(); }
    const QStringList &footballTags() const { return m_footballTags; }
    ScrollView *scrollView() const { return m_scrollView; }
    SportsListViewController *footListView() const { return m_footListView; }
    // The strip's button of tag i (0-based); null when there is none.
    Button *tagButton(int index) const;

    void createScrollView();
    void updataScrollData(const QStringList &tags);
    void tabItemClick(Button *button);

    // SportsListDelegate: passed on unchanged.
    void sportsMoreListClick(const QString &label) override;
    void sportsClickToPlayWithData(const InformationListModel &item, const QString &label, int index) override;

private:
    static QString footballTag(const QString &tag);

    WeakDelegate<FootSportsDelegate> m_footSportsDelegate;
    QStringList m_footballTags;
    QPointer<ScrollView> m_scrollView;
    QPointer<SportsListViewController> m_footListView;
};
