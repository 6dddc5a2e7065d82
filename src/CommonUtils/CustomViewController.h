#pragma once

#include "CustomNaviBarView.h"
#include "ViewController.h"

#include <QPointer>

class Button;

// The base of the app's screens: a white view with the app's own navigation bar on top,
// portrait only, and its delayed calls and observers dropped when it goes.
class CustomViewController : public ViewController
{
    Q_OBJECT
public:
    explicit CustomViewController(QObject *parent = nullptr);
    ~CustomViewController() override;

    // The screen's bar; null until the view has loaded.
    CustomNaviBarView *m_viewNaviBar() const { return m_bar; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // These do nothing before the view has loaded: there is no bar yet (a button or view
    // handed over then, without a parent, is deleted).
    void setNaviBarTitle(const QString &title);
    void setNaviBarLeftTitle(const QString &title);
    void setNaviBarLeftBtn(Button *button);
    void setNaviBarRightBtn(Button *button);
    void naviBarAddCoverView(QWidget *view);
    void setNaviBarToolViewHidden();
    void hideNaviBar(bool hide);

    bool shouldAutorotate() const override { return false; }
    int supportedInterfaceOrientations() const override { return OrientationMask::Portrait; }
    Orientation preferredInterfaceOrientationForPresentation() const override { return Orientation::Portrait; }

private:
    QPointer<CustomNaviBarView> m_bar;
};
