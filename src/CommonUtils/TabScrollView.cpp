/*
 * Lays out a scrolling row of tab buttons, a one-point green line across its bottom and a paging
 * content area, which buildUI fills with one delegate page per tab. A tap scrolls the content to
 * the tab's page and moves the strip so the previous tab leads. Scrolling the content recolours
 * the titles through changeView, and the end of deceleration moves the strip and reports the page.
 */
#include "TabScrollView.h"

#include "AppTheme.h"
#include "Controls.h"

#include <cmath>

TabScrollView::TabScrollView(const QRectF &frame, const QStringList &data, qreal itemWidth, qreal itemHeight,
                             QWidget *parent)
    : View(frame, parent)
    , m_tabArrays(data)
    , m_itemWidth(itemWidth)
    , m_tabHeight(itemHeight)
{
    buildTabStrip();
    buildSeparator();
    buildContentArea();
}

void TabScrollView::buildTabStrip()
{
    m_tabScrollView = new ScrollView(QRectF(0, 0, width(), m_tabHeight));
    m_tabScrollView->bounces = false;
    m_tabScrollView->showsHorizontalScrollIndicator = false;
    m_tabScrollView->showsVerticalScrollIndicator = false;
    ui::addSubview(this, m_tabScrollView);
    for (int i = 0; i < m_tabArrays.size(); ++i) {
        // With 5 tabs of 80 the strip content set below is 400 wide.
        auto *button = new Button(QRectF(i * m_itemWidth, 0, m_itemWidth, m_tabHeight));
        button->setTitle(m_tabArrays.at(i));
        button->setTitleColor(i == 0 ? AppTheme::selectionGreen() : QColor(Qt::black));
        button->setTitleFont(ui::systemFont(kTitleFont));
        // Tags start at 1, so tabItemClick and changeView subtract 1 to get the page index.
        ui::setTag(button, i + 1);
        connect(button, &Button::clicked, this, [this, button] { tabItemClick(button); });
        m_tabScrollView->addSubview(button);
        m_buttons.emplace_back(button);
    }
    m_tabScrollView->setContentSize({m_itemWidth * m_tabArrays.size(), m_tabHeight});
}

void TabScrollView::buildSeparator()
{
    auto *line = new View(QRectF(0, m_tabHeight - 1, width(), 1));
    ui::setBackgroundColor(line, AppTheme::selectionGreen());
    ui::addSubview(this, line);
}

void TabScrollView::buildContentArea()
{
    m_contentView = new ScrollView(QRectF(0, m_tabHeight, width(), height() - m_tabHeight));
    m_contentView->setDelegate(this);
    m_contentView->bounces = false;
    m_contentView->pagingEnabled = true;
    m_contentView->showsHorizontalScrollIndicator = false;
    ui::addSubview(this, m_contentView);
}

void TabScrollView::buildUI()
{
    const int n = m_delegate ? std::max(0, m_delegate->numberOfTab(this)) : 0;
    const qreal w = width(), h = height() - m_tabHeight;
    for (int i = 0; i < n; ++i) {
        TabScrollDelegate *d = m_delegate.get();
        QWidget *page = d ? d->slideSwitchView(this, i) : nullptr;
        // A null page leaves its slot empty, but the content size still counts it, so later pages
        // keep their places.
        if (!page)
            continue;
        ui::setFrame(page, i * w, 0, w, h);
        m_contentView->addSubview(page);
    }
    m_contentView->setContentSize({n * w, h});
    tellSelected(0);
}

void TabScrollView::tellSelected(int index)
{
    if (TabScrollDelegate *d = m_delegate.get())
        d->currentSelectedTab(index);
}

void TabScrollView::tabItemClick(Button *button)
{
    const int t = ui::tag(button);
    const QRectF content = ui::frame(m_contentView);
    // Tag 3 in a 320-wide view scrolls the content to x 640.
    m_contentView->scrollRectToVisible(QRectF(width() * (t - 1), content.y(), content.width(), content.height()), true);
    // With itemWidth 80, tag 3 targets x 160 - 80 = 80.
    const QRectF strip = ui::frame(m_tabScrollView);
    // The tab before the tapped one comes to the strip's left edge.
    m_tabScrollView->scrollRectToVisible(
        QRectF((t - 1) * m_itemWidth - m_itemWidth, strip.y(), strip.width(), strip.height()), true);
    // Title colours change only in changeView.
    tellSelected(t - 1);
}

void TabScrollView::changeView(qreal x)
{
    const qreal pageWidth = m_contentView->width();
    if (pageWidth <= 0 || m_buttons.empty())
        return;
    // s is the 1-based tab whose page's left edge x has reached. With 320-wide pages, x 300 gives
    // 1 and x 320 gives 2. A negative x down to minus two pages gives 0 and changes nothing.
    const int s = int(std::trunc(x / pageWidth + 1));
    if (s == 0)
        return;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        Button *button = m_buttons[i];
        if (!button)
            continue;
        const bool selected = int(i) + 1 == s;
        button->setTitleColor(selected ? AppTheme::selectionGreen() : QColor(Qt::black));
        button->setTitleFont(ui::systemFont(selected ? kSelectedTitleFont : kTitleFont));
    }
}

void TabScrollView::scrollViewDidScroll(ScrollView *scrollView)
{
    changeView(scrollView->contentOffset().x());
}

void TabScrollView::scrollViewDidEndDecelerating(ScrollView *scrollView)
{
    const qreal x = scrollView->contentOffset().x();
    // Width 320, itemWidth 80 and x 640 give 160 - 80 = 80, the same strip target as tapping tab
    // 3.
    const QRectF strip = ui::frame(m_tabScrollView);
    m_tabScrollView->scrollRectToVisible(
        QRectF(x * (m_itemWidth / width()) - m_itemWidth, strip.y(), strip.width(), strip.height()), true);
    // The page is reported only here, by truncation: x 639 with 320-wide pages reports 1.
    if (scrollView->width() > 0)
        tellSelected(int(std::trunc(x / scrollView->width())));
}
