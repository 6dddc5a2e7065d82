#include "CustomViewController.h"

#include "Controls.h"
#include "CustomNaviBarView.h"
#include "UtilityFunc.h"

namespace {

// Views handed over before the bar exists would be left without an owner.
void dropOrphan(QWidget *view)
{
    if (view && !view->parentWidget())
        view->deleteLater();
}

} // namespace

CustomViewController::CustomViewController(QObject *parent)
    : ViewController(parent)
{
    // The view starts at the top of the screen, under the status bar; its first scroll view
    // is then inset by the bar's height.
    edgesForExtendedLayout = RectEdgeTop;
}

CustomViewController::~CustomViewController()
{
    UtilityFunc::cancelPerformRequestAndNotification(this);
}

void CustomViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    ui::setBackgroundColor(view(), Qt::white);
    m_bar = new CustomNaviBarView(QRectF(QPointF(0, 0), CustomNaviBarView::barSize()));
    m_bar->m_viewCtrlParent = this;
    ui::addSubview(view(), m_bar);
}

void CustomViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Content a subclass added after the bar would otherwise cover it.
    if (m_bar && !m_bar->isHidden())
        m_bar->raise();
}

void CustomViewController::setNaviBarTitle(const QString &title)
{
    if (m_bar)
        m_bar->setTitle(title);
}

void CustomViewController::setNaviBarLeftTitle(const QString &title)
{
    if (m_bar)
        m_bar->setLeftAlignmentTitle(title);
}

void CustomViewController::setNaviBarLeftBtn(Button *button)
{
    if (m_bar)
        m_bar->setLeftBtn(button);
    else
        dropOrphan(button);
}

void CustomViewController::setNaviBarRightBtn(Button *button)
{
    if (m_bar)
        m_bar->setRightBtn(button);
    else
        dropOrphan(button);
}

void CustomViewController::naviBarAddCoverView(QWidget *view)
{
    if (m_bar)
        m_bar->showCoverView(view, true);
    else
        dropOrphan(view);
}

void CustomViewController::setNaviBarToolViewHidden()
{
    if (m_bar)
        m_bar->hideToolView();
}

void CustomViewController::hideNaviBar(bool hide)
{
    if (m_bar)
        m_bar->setHidden(hide);
}
