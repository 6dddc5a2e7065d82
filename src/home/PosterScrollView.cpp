#include "PosterScrollView.h"

#include "DeviceProfile.h"
#include "Images.h"
#include "Scheduler.h"

#include <cmath>

namespace {

constexpr qreal kDotStripY = 152;
constexpr qreal kDotStripHeight = 8;
constexpr qreal kDotPitch = 10;

QPixmap bannerPlaceholder()
{
    return Images::named(QStringLiteral("Tolva_Default_Big"));
}

// The poster's picture address; null, missing or blank gives none, so the page keeps the
// placeholder instead of asking for an empty address.
QUrl pictureAddress(const PosterListModel &poster)
{
    const QString text = poster.bImage.isString() ? poster.bImage.toString().trimmed() : QString();
    return text.isEmpty() ? QUrl() : QUrl(text);
}

} // namespace

PosterScrollView::PosterScrollView(const QRectF &frame, const QList<PosterListModel> &data, QWidget *parent)
    : View(frame, parent)
{
    createScrollView();
    createScrollPoster(data);
}

// The timer goes with the carousel: a replaced banner leaves nothing running.
PosterScrollView::~PosterScrollView() = default;

qreal PosterScrollView::pageWidth() const
{
    return DeviceProfile::current().width;
}

void PosterScrollView::createScrollView()
{
    m_scrollView = new ScrollView(QRectF(0, 0, width(), height()), this);
    ui::setBackgroundColor(m_scrollView, Qt::transparent);
    m_scrollView->pagingEnabled = true;
    m_scrollView->showsHorizontalScrollIndicator = false;
    m_scrollView->showsVerticalScrollIndicator = false;
    m_scrollView->setDelegate(this);
}

void PosterScrollView::createScrollPoster(const QList<PosterListModel> &data)
{
    m_posterArr = data;
    const int n = int(m_posterArr.size());
    if (n == 0) {
        // The two copies need a first and a last poster; without any the banner shows its
        // placeholder and nothing moves.
        showEmptyBanner();
        return;
    }
    const qreal w = pageWidth();
    for (int page = 0; page < n + 2; ++page) {
        const int poster = page == 0 ? n - 1 : (page == n + 1 ? 0 : page - 1);
        auto *button = new Button(QRectF(page * w, 0, w, kHeight));
        button->setAdjustsImageWhenHighlighted(false);
        ui::setBackgroundColor(button, Qt::transparent);
        ui::setTag(button, kFirstPageTag + page);
        button->setBackgroundImageWithUrl(pictureAddress(m_posterArr.at(poster)), Button::Normal, bannerPlaceholder());
        connect(button, &Button::clicked, this, [this, button] { scrollBtnClick(button); });
        m_scrollView->addSubview(button);
    }
    m_scrollView->setContentSize({w * (n + 2), kHeight});
    m_scrollView->setContentOffset({w, 0});
    showIndex(0);
    if (!m_posterTimer && n >= 2) {
        m_posterTimer = std::make_unique<RepeatingTimer>(kAdvanceSeconds, this, [this] { autoScrollPoster(); });
        m_posterTimer->start();
    }
}

void PosterScrollView::showEmptyBanner()
{
    auto *placeholder = new ImageView(this);
    placeholder->setImage(bannerPlaceholder());
    ui::setFrame(placeholder, 0, 0, width(), height());
    ui::addSubview(this, placeholder);
}

void PosterScrollView::scrollBtnClick(Button *page)
{
    const int n = int(m_posterArr.size());
    const int tag = ui::tag(page);
    const int poster = tag == kFirstPageTag ? n - 1 : (tag == n + kFirstPageTag + 1 ? 0 : tag - kFirstPageTag - 1);
    if (poster < 0 || poster >= n)
        return;
    if (PosterScrollDelegate *d = m_posterScrollDelegate.get())
        d->selectPosterWithData(m_posterArr.at(poster));
}

void PosterScrollView::autoScrollPoster()
{
    // A turn would tear the page from under the finger, or from a swipe still gliding to its
    // page; the next beat turns again.
    if (m_posterArr.isEmpty() || !m_scrollView || m_scrollView->isDragging() || m_scrollView->isDecelerating())
        return;
    ++m_posterIndex;
    m_scrollView->setContentOffset({pageWidth() * (m_posterIndex + 1), 0}, true);
}

void PosterScrollView::showIndex(int index)
{
    const int n = int(m_posterArr.size());
    if (n == 0 || (index == m_shownIndex && m_pagePosterView))
        return;
    m_shownIndex = index;
    if (m_pagePosterView)
        ui::removeFromSuperview(m_pagePosterView);
    const qreal w = pageWidth();
    m_pagePosterView = new ImageView;
    ui::setFrame(m_pagePosterView, 0, kDotStripY, w, kDotStripHeight);
    ui::setBackgroundColor(m_pagePosterView, QColor::fromRgbF(0.5, 0.5, 0.5, 0.5));
    // Centred on W - 5n, so the row of dots ends at the carousel's right edge.
    auto *dots = new View(QRectF(w - n * kDotPitch, 2, n * kDotPitch, 4), m_pagePosterView);
    ui::setBackgroundColor(dots, Qt::transparent);
    ui::setUserInteractionEnabled(dots, false);
    for (int i = 0; i < n; ++i) {
        auto *dot = new ImageView(dots);
        dot->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        dot->setImage(
            Images::named(i == index ? QStringLiteral("Home_dot_select.png") : QStringLiteral("Home_dot_normal.png")));
        ui::setFrame(dot, kDotPitch * i, 1, 7, 2);
        dot->show();
    }
    ui::addSubview(this, m_pagePosterView);
}

int PosterScrollView::currentPage() const
{
    const qreal w = pageWidth();
    if (!m_scrollView || w <= 0)
        return 0;
    // Whole points first, then whole pages: a page counts only once it is fully reached.
    return int(std::trunc(std::trunc(m_scrollView->contentOffset().x()) / w));
}

void PosterScrollView::scrollViewDidScroll(ScrollView *scrollView)
{
    const int n = int(m_posterArr.size());
    if (n == 0 || scrollView != m_scrollView)
        return;
    const int page = currentPage();
    if (page >= n + 1) {
        // The copy of the first poster: the same picture on page 1 takes its place. What lies
        // beyond the page (a bounce, a finger still moving) moves along.
        scrollView->setContentOffset({scrollView->contentOffset().x() - n * pageWidth(), 0});
        m_posterIndex = 0;
    } else if (page >= 1) {
        m_posterIndex = page - 1;
    }
    showIndex(m_posterIndex);
}

void PosterScrollView::scrollViewDidEndDragging(ScrollView *, bool willDecelerate)
{
    // A drag let go exactly on a page does not glide, so no end of deceleration follows.
    if (!willDecelerate)
        settleOnRealPage();
}

void PosterScrollView::scrollViewDidEndDecelerating(ScrollView *)
{
    settleOnRealPage();
}

void PosterScrollView::settleOnRealPage()
{
    const int n = int(m_posterArr.size());
    if (n == 0 || !m_scrollView)
        return;
    if (currentPage() == 0) {
        // The copy of the last poster: its real page takes its place once the swipe is over.
        m_scrollView->setContentOffset({pageWidth() * n, 0});
        m_posterIndex = n - 1;
    }
    showIndex(m_posterIndex);
}
