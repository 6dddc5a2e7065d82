#include "LoginViewController.h"

#include "AppManager.h"
#include "Controls.h"
#include "CustomNaviBarView.h"

LoginViewController::LoginViewController(QObject *parent)
    : CustomViewController(parent)
{}

void LoginViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarTitle(QStringLiteral("登录"));
    setNaviBarToolViewHidden();
    // Presented, not pushed: the back button closes the screen instead of popping a stack.
    if (Button *back = m_viewNaviBar()->m_btnBack()) {
        disconnect(back, &Button::clicked, m_viewNaviBar(), nullptr);
        connect(back, &Button::clicked, this, &LoginViewController::backForwardView);
    }
}

void LoginViewController::backForwardView()
{
    dismissViewController(true, [] { AppManager::instance().isUserComment = false; });
}
