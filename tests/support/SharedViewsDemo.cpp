/*
 * Builds three demo screens for the tour, each a view controller that lays out its widgets in
 * viewDidLoad and tags the ones the tour taps with the SharedViewsDemo constants. The tab pager
 * screen is both data source and delegate of a TabPagerController it owns, supplying a label and a
 * tinted content page for each tab. The share screen fills a SharePanelView with five service
 * buttons whose icons are drawn on the fly, and raises the panel from its share button. The guide
 * screen shows a GuideScrollView of eight interest tags over the whole view.
 */
#include "SharedViewsDemo.h"

#include "AppTheme.h"
#include "Controls.h"
#include "DeviceProfile.h"
#include "GuideScrollView.h"
#include "SharePanelView.h"
#include "TabPagerController.h"

#include <QPainter>

namespace {

// The bar is 64 points tall at the parent's width, with a 40-point title label from y 22; the
// pager below starts at y 64 to clear it.
View *makeBar(QWidget *parent, const QString &title)
{
    auto *bar = new View(QRectF(0, 0, parent->width(), 64), parent);
    ui::setBackgroundColor(bar, AppTheme::barGreen());
    auto *label = new Label(QRectF(0, 22, parent->width(), 40), bar);
    label->setTextColor(Qt::white);
    label->setFont(ui::systemFont(19));
    label->setTextAlignment(Qt::AlignHCenter);
    label->setText(title);
    return bar;
}

class TabPagerScreen : public ViewController, public TabPagerDataSource, public TabPagerDelegate
{
public:
    void viewDidLoad() override
    {
        QWidget *v = view();
        ui::setBackgroundColor(v, Qt::white);
        makeBar(v, QStringLiteral("电影"));
        m_pager = std::make_unique<TabPagerController>();
        m_pager->filterWidth = 70;
        m_pager->filterTitle = QStringLiteral("筛选");
        m_pager->setDataSource(this);
        m_pager->setDelegate(this);
        QWidget *pagerView = m_pager->view();
        ui::addSubview(v, pagerView);
        // The pager fills the area under the bar: on a 320 by 480 view it gets 320 by 416.
        ui::setFrame(pagerView, 0, 64, v->width(), v->height() - 64);
        // Tags are set only after the pager's view exists, from tabCount, so with five tabs they
        // become 40 to 44.
        for (int i = 0; i < m_pager->tabCount(); ++i)
            ui::setTag(m_pager->tabViewAtIndex(i), SharedViewsDemo::kFirstTab + i);
        ui::setTag(m_pager->filterButton(), SharedViewsDemo::kFilterButton);
    }

    int numberOfTabsForTabPager(TabPagerController *) override { return int(kTabs.size()); }
    QWidget *viewForTabAtIndex(TabPagerController *, int index) override
    {
        // Each tab label is 70 wide, matching the 70 answered for TabWidth and the filter width
        // set above.
        auto *label = new Label(QRectF(0, 0, 70, 30));
        label->setText(kTabs.value(index));
        label->setFont(ui::systemFont(16));
        label->setTextAlignment(Qt::AlignHCenter);
        return label;
    }
    QWidget *contentViewForTabAtIndex(TabPagerController *, int index) override
    {
        auto *page = new View;
        // The hue steps by 60 from 40, so pages 0 to 4 get hues 40, 100, 160, 220 and 280, all
        // within the 0 to 359 range.
        ui::setBackgroundColor(page, QColor::fromHsv(40 + index * 60, 40, 250));
        auto *label = new Label(QRectF(0, 120, 320, 40), page);
        label->setFont(ui::systemFont(22));
        label->setTextAlignment(Qt::AlignHCenter);
        // The text joins the tab's title with its 1-based page number: index 2 shows page 3.
        label->setText(QStringLiteral("%1 · 第%2页").arg(kTabs.value(index)).arg(index + 1));
        return page;
    }
    std::optional<qreal> valueForOption(TabPagerController *, int option, qreal) override
    {
        if (option == TabPagerController::TabWidth)
            return 70.0;
        return std::nullopt;
    }

private:
    // The callbacks read this through value(index), which gives an empty string for an index
    // outside these five.
    const QStringList kTabs = {QStringLiteral("全部"), QStringLiteral("最新"), QStringLiteral("最热"),
                               QStringLiteral("好评"), QStringLiteral("经典")};
    std::unique_ptr<TabPagerController> m_pager;
};

// A round-cornered icon with the service's first character, in the service's colour.
QPixmap serviceIcon(const QColor &color, const QString &mark)
{
    // The pixmap is 50 points square at the device's scale, 100 by 100 pixels at scale 2; the
    // device pixel ratio lets the painter below draw in points.
    const int scale = DeviceProfile::current().scale;
    QPixmap pix(50 * scale, 50 * scale);
    pix.fill(Qt::transparent);
    pix.setDevicePixelRatio(scale);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(0, 0, 50, 50), 10, 10);
    p.setPen(Qt::white);
    p.setFont(ui::systemFont(22, true));
    p.drawText(QRectF(0, 0, 50, 50), Qt::AlignCenter, mark);
    return pix;
}

class SharePanelScreen : public ViewController
{
public:
    void viewDidLoad() override
    {
        QWidget *v = view();
        ui::setBackgroundColor(v, Qt::white);
        makeBar(v, QStringLiteral("幸运大抽奖"));
        // Each service button's handler captures this label and writes the chosen service's name
        // into it, so it shows the last choice.
        auto *chosen = new Label(QRectF(0, 200, v->width(), 30), v);
        chosen->setTextAlignment(Qt::AlignHCenter);
        chosen->setText(QStringLiteral("邀请好友一起抽奖"));
        auto *share = new Button(QRectF(v->width() / 2 - 60, 260, 120, 40), v);
        ui::setBackgroundColor(share, AppTheme::selectionGreen());
        share->setTitle(QStringLiteral("分享"));
        share->setTitleColor(Qt::white);
        ui::setTag(share, SharedViewsDemo::kShareButton);

        auto *panel = new SharePanelView(QStringLiteral("分享平台"), v);
        const QList<std::pair<QString, QColor>> services = {
            {QStringLiteral("新浪微博"), QColor(230, 22, 45)}, {QStringLiteral("QQ空间"), QColor(255, 190, 0)},
            {QStringLiteral("微信好友"), QColor(26, 173, 25)}, {QStringLiteral("朋友圈"), QColor(90, 190, 60)},
            {QStringLiteral("QQ好友"), QColor(18, 150, 219)},
        };
        for (const auto &[name, color] : services) {
            panel->addButtonView(new ButtonView(name, serviceIcon(color, name.left(1)), [chosen](ButtonView *b) {
                chosen->setText(QStringLiteral("已选择：%1").arg(b->text()));
            }));
        }
        // The panel is the connection's context object, so the connection ends if the panel is
        // destroyed before the button.
        QObject::connect(share, &Button::clicked, panel, [panel] { panel->show(); });
    }
};

class GuideScreen : public ViewController
{
public:
    void viewDidLoad() override
    {
        QWidget *v = view();
        ui::setBackgroundColor(v, Qt::white);
        const QStringList tags = {QStringLiteral("喜剧"), QStringLiteral("动作"), QStringLiteral("爱情"),
                                  QStringLiteral("科幻"), QStringLiteral("悬疑"), QStringLiteral("动画"),
                                  QStringLiteral("纪录"), QStringLiteral("综艺")};
        // The guide covers the whole view from its origin and is shown at once; its scroll view
        // carries the tag the tour uses to page through it.
        auto *guide = new GuideScrollView(QRectF(QPointF(0, 0), v->size()), tags, GuideScrollView::kTagChoiceGuide, v);
        ui::setTag(guide->scrollView(), SharedViewsDemo::kGuidePages);
        guide->show();
    }
};

} // namespace

namespace SharedViewsDemo {

// Each call makes a new screen, owned by the caller.
std::unique_ptr<ViewController> makeTabPager()
{
    return std::make_unique<TabPagerScreen>();
}

std::unique_ptr<ViewController> makeSharePanel()
{
    return std::make_unique<SharePanelScreen>();
}

std::unique_ptr<ViewController> makeGuide()
{
    return std::make_unique<GuideScreen>();
}

} // namespace SharedViewsDemo
