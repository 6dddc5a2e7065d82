/*
 * Keeps one first-responder view in a function-local holder and posts the keyboard notifications
 * whenever it changes. Becoming first responder makes the previous view resign first, so its
 * will-hide goes out before the new view's will-show. Each view keeps its own return-key type as a
 * dynamic property.
 */
#include "SoftKeyboard.h"

#include "DeviceProfile.h"
#include "NotificationCenter.h"
#include "ProcessEnd.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace SoftKeyboard {
namespace {

QPointer<QWidget> &current()
{
    static Immortal<QPointer<QWidget>> responder;
    return *responder;
}

void post(const QString &name, QWidget *view)
{
    // The height is read from the current device profile each time a notification is posted.
    const QVariantMap info{{kEndFrameHeightKey, double(DeviceProfile::current().keyboardHeight)},
                           {kAnimationDurationKey, kAnimationDuration}};
    NotificationCenter::defaultCenter().post(name, view, info);
}

constexpr char kReturnKeyProperty[] = "tolvaReturnKey";

} // namespace

void becomeFirstResponder(QWidget *view)
{
    if (!view || current() == view)
        return;
    // Resigning through the public call gives the old view its clearFocus and will-hide too.
    if (current())
        resignFirstResponder(current());
    current() = view;
    view->setFocus(Qt::OtherFocusReason);
    post(kWillShowNotification, view);
}

void resignFirstResponder(QWidget *view)
{
    if (!view || current() != view)
        return;
    // Cleared before clearFocus and the post, so isFirstResponder already answers false while
    // those run.
    current() = nullptr;
    view->clearFocus();
    post(kWillHideNotification, view);
}

QWidget *firstResponder()
{
    return current();
}

bool isFirstResponder(const QWidget *view)
{
    return view && current() == view;
}

void setReturnKeyType(QWidget *view, ReturnKey key)
{
    if (view)
        view->setProperty(kReturnKeyProperty, int(key));
}

ReturnKey returnKeyType(const QWidget *view)
{
    // A missing property (toInt gives 0) or any value other than Send's reads back as Default.
    return view && view->property(kReturnKeyProperty).toInt() == int(ReturnKey::Send) ? ReturnKey::Send
                                                                                      : ReturnKey::Default;
}

} // namespace SoftKeyboard
