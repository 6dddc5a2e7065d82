#pragma once

#include "CustomViewController.h"
#include "StartupModels.h"
#include "View.h"

// Told of a complete sign-in, just before the login screen closes.
class LoginDelegate
{
public:
    virtual ~LoginDelegate() = default;
    virtual void LoginSuccess(const UserMessageModel &loginModel) { Q_UNUSED(loginModel); }
};

// The modal login screen, presented by the login gates. For now a titled screen whose back
// button closes it.
class LoginViewController : public CustomViewController
{
    Q_OBJECT
public:
    explicit LoginViewController(QObject *parent = nullptr);
    void viewDidLoad() override;

    void setLoginDelegate(LoginDelegate *delegate) { m_loginDelegate.set(delegate); }
    LoginDelegate *loginDelegate() const { return m_loginDelegate.get(); }

    // Closing without a sign-in: dismissed, then the comment flag is cleared.
    void backForwardView();

private:
    WeakDelegate<LoginDelegate> m_loginDelegate;
};
