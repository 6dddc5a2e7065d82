#pragma once

#include "Controls.h"
#include "HomeModels.h"
#include "ScrollView.h"

#include <QList>
#include <QPointer>

#include <memory>

class RepeatingTimer;

class PosterScrollDelegate
{
public:
    virtual ~PosterScrollDelegate() = default;
    virtual void selectPosterWithData(const PosterListModel &poster) { Q_UNUSED(poster); }
};

// The home's looping banner: n posters on n + 2 full-width pages (a copy of the last poster
// before the first, a copy of the first after the last), so the strip wraps both ways
// without a visible jump. It turns a page every 7 seconds while it has two posters or more.
// Made once with its posters; the home replaces the whole view for a new banner reply.
//
// Touches the paging view does not take as a drag go on to the views below through Qt's
// own propagation, so the carousel needs no touch handling of its own.
class PosterScrollView : public View, public ScrollViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kAdvanceSeconds = 7;
    static constexpr int kFirstPageTag = 10;
    static constexpr qreal kHeight = 160;

    PosterScrollView(const QRectF &frame, const QList<PosterListModel> &data, QWidget *parent = nullptr);
    ~PosterScrollView() override;

    void setPosterScrollDelegate(PosterScrollDelegate *delegate) { m_posterScrollDelegate.set(delegate); }
    PosterScrollDelegate *posterScrollDelegate() const { return m_posterScrollDelegate.get(); }

    ScrollView *scrollView() const { return m_scrollView; }
    ImageView *pagePosterView() const { return m_pagePosterView; }
    const QList<PosterListModel> &posterArr() const { return m_posterArr; }
    RepeatingTimer *posterTimer() const { return m_posterTimer.get(); }
    int posterIndex() const { return m_posterIndex; }

    void scrollBtnClick(Button *page);
    void autoScrollPoster();
    void showIndex(int index);

    void scrollViewDidScroll(ScrollView *scrollView) override;
    void scrollViewDidEndDragging(ScrollView *scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(ScrollView *scrollView) override;

private:
    void createScrollView();
    void createScrollPoster(const QList<PosterListModel> &data);
    void showEmptyBanner();
    int currentPage() const;
    void settleOnRealPage();
    qreal pageWidth() const;

    QPointer<ScrollView> m_scrollView;
    QPointer<ImageView> m_pagePosterView;
    QList<PosterListModel> m_posterArr;
    std::unique_ptr<RepeatingTimer> m_posterTimer;
    WeakDelegate<PosterScrollDelegate> m_posterScrollDelegate;
    int m_posterIndex = 0;
    int m_shownIndex = -1;
};
