#pragma once

#include <QString>

class QWidget;

// The phone's soft keyboard, stood in for: a text view that becomes or leaves first responder
// posts the keyboard's will-show or will-hide notification on the default centre, with the
// keyboard's end-frame height (DeviceProfile::keyboardHeight) and its animation duration, so
// screens can move their bars with it. One first responder at a time.
namespace SoftKeyboard {

inline const QString kWillShowNotification = QStringLiteral("KeyboardWillShowNotification");
inline const QString kWillHideNotification = QStringLiteral("KeyboardWillHideNotification");
// userInfo keys: the end frame's height in points (double) and the duration in seconds.
inline const QString kEndFrameHeightKey = QStringLiteral("KeyboardFrameEndHeight");
inline const QString kAnimationDurationKey = QStringLiteral("KeyboardAnimationDuration");
inline constexpr double kAnimationDuration = 0.25;

enum class ReturnKey { Default, Send };

// Gives the view the keyboard focus; posts will-show unless it is first responder already.
// A previous first responder resigns first.
void becomeFirstResponder(QWidget *view);
// Posts will-hide when the view is the first responder; otherwise nothing.
void resignFirstResponder(QWidget *view);
QWidget *firstResponder();
bool isFirstResponder(const QWidget *view);

// What the keyboard's return key shows for this view (the view keeps it).
void setReturnKeyType(QWidget *view, ReturnKey key);
ReturnKey returnKeyType(const QWidget *view);

} // namespace SoftKeyboard
