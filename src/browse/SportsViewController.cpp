/*
 * Shows the football screen: a horizontal strip of tag buttons, five to a screen width, over a
 * SportsListViewController listing the chosen tag's groups. The tags come from the "football"
 * entry of the shared item dictionary. Each button's tag is its index + 1, which tabItemClick uses
 * to find the tag, recolour the strip and ask the list for the tag with the 足球- prefix. The list's
 * taps pass straight on to the FootSportsDelegate.
 */
#include "SportsViewController.h"

#include "AppManager.h"
#include "AppTheme.h"
#include "DeviceProfile.h"

namespace {

constexpr qreal kNaviBarHeight = 64;
constexpr qreal kTabStripHeight = 44;
constexpr int kTagsInView = 5;

} // namespace

SportsViewController::SportsViewController(QObject *parent)
    : ViewController(parent)
{}

SportsViewController::~SportsViewController() = default;

QString SportsViewController::footballTag(const QString &tag)
{
    return QStringLiteral("足球-") + tag;
}

void SportsViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    ui::setBackgroundColor(view(), Qt::white);
    // The tags are read once; an empty list makes no buttons and sends no first request.
    m_footballTags = AppManager::instance().itemDictionary.value(QStringLiteral("football"));
    createScrollView();
    updataScrollData(m_footballTags);

    const DeviceProfile &device = DeviceProfile::current();
    // The list fills the screen's height less the 64 bar, the strip and a 44 strip below.
    const qreal height = device.height - kNaviBarHeight - kStripHeight - kTabStripHeight;
    auto list = std::make_unique<SportsListViewController>(height, QStringLiteral("足球"));
    list->setSportsListDelegate(this);
    m_footListView = list.get();
    ui::setFrame(m_footListView->view(), QRectF(0, kStripHeight, device.width, height));
    ui::addSubview(view(), m_footListView->view());
    addChildViewController(std::move(list));
    if (!m_footballTags.isEmpty())
        m_footListView->requestSportsWithTags(footballTag(m_footballTags.first()),
                                              SportsListViewController::kInfoLevelType);
}

void SportsViewController::createScrollView()
{
    const qreal width = DeviceProfile::current().width;
    const qreal y = ui::frame(view()).y();
    m_scrollView = new ScrollView(QRectF(0, y, width, kStripHeight));
    ui::setBackgroundColor(m_scrollView, Qt::transparent);
    m_scrollView->setDelegate(this);
    m_scrollView->showsHorizontalScrollIndicator = false;
    m_scrollView->showsVerticalScrollIndicator = false;
    ui::addSubview(view(), m_scrollView);
    auto *line = new ImageView;
    // A one-point green line runs along the strip's bottom edge. It sits on the screen's view
    // rather than in the scrolling content, so it stays put.
    ui::setFrame(line, QRectF(0, y + kStripHeight - 1, width, 1));
    ui::setBackgroundColor(line, AppTheme::selectionGreen());
    ui::addSubview(view(), line);
}

void SportsViewController::updataScrollData(const QStringList &tags)
{
    if (!m_scrollView)
        return;
    // Each button is a fifth of the screen. With 8 tags on a 375-wide screen, buttons are 75 wide
    // and the content is 600 wide, so the strip scrolls.
    const qreal w = DeviceProfile::current().width / kTagsInView;
    for (int i = 0; i < tags.size(); ++i) {
        auto *button = new Button(QRectF(w * i, 0, w, kStripHeight));
        ui::setBackgroundColor(button, Qt::transparent);
        button->setTitle(tags.at(i));
        button->setTitleColor(i == 0 ? AppTheme::selectionGreen() : QColor(Qt::black));
        button->setTitleFont(ui::systemFont(16));
        // Tags start at 1 so that 0, the default for any view, never matches a button.
        ui::setTag(button, i + 1);
        connect(button, &Button::clicked, this, [this, button] { tabItemClick(button); });
        ui::addSubview(m_scrollView->contentView(), button);
    }
    m_scrollView->setContentSize(QSizeF(w * tags.size(), kStripHeight));
}

Button *SportsViewController::tagButton(int index) const
{
    return m_scrollView ? ui::viewWithTag<Button>(m_scrollView->contentView(), index + 1) : nullptr;
}

void SportsViewController::tabItemClick(Button *button)
{
    const int k = ui::tag(button);
    if (!m_scrollView || k < 1 || k > m_footballTags.size())
        return;
    if (m_footListView)
        m_footListView->updateSportsList();
    // Two buttons left of the chosen one, which puts it in the middle of the five in view.
    const qreal screenWidth = DeviceProfile::current().width;
    const qreal w = screenWidth / kTagsInView;
    const QRectF strip = ui::frame(m_scrollView);
    // With a screen-wide view this is (k − 3)·w. For k = 5 and w = 75 the rect starts at 150, and
    // button 5 at 300 lands in the third of the five slots.
    const qreal left = ui::frame(view()).width() * (k - 2) * w / screenWidth - w;
    m_scrollView->scrollRectToVisible(QRectF(left, strip.y(), strip.width(), strip.height()), true);
    for (int tag = 1; tag <= m_footballTags.size(); ++tag)
        if (Button *other = tagButton(tag - 1))
            other->setTitleColor(tag == k ? AppTheme::selectionGreen() : QColor(Qt::black));
    if (m_footListView)
        m_footListView->requestSportsWithTags(footballTag(m_footballTags.at(k - 1)),
                                              SportsListViewController::kInfoLevelTwoType);
}

void SportsViewController::sportsMoreListClick(const QString &label)
{
    if (FootSportsDelegate *delegate = m_footSportsDelegate.get())
        delegate->moreFootSportsClickWithType(label);
}

void SportsViewController::sportsClickToPlayWithData(const InformationListModel &item, const QString &label, int index)
{
    if (FootSportsDelegate *delegate = m_footSportsDelegate.get())
        delegate->footSportsClickToPlayWithData(item, label, index);
}
