/*
 * Builds the app's standard labels, buttons and image views from a frame, a style, an image and a
 * tag, along with the profile screen's two alerts and the text and mark toasts. Each factory
 * creates one widget, stamps its tag through ui::setTag so it can be looked up later, and styles
 * it. The toasts put a ProgressHUD over the given view, show it and schedule its hide after
 * kToastSeconds, with removal from the view on hide. The toast calls return null when they have no
 * view or no HUD.
 */
#include "CustomControls.h"

#include "AlertView.h"
#include "BusyHUD.h"
#include "Controls.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "ProgressHUD.h"

namespace {

// The selection mark's tag is the button's tag plus this offset, so a button's mark can be found
// from the button's tag alone.
constexpr int kSelectionMarkTagOffset = 100;
// Interest buttons with tag 15 or above get a 19-point title font; lower tags get 23 points.
constexpr uint kFirstSmallInterestTag = 15;
constexpr qreal kMarkInset = 5;

ProgressHUD *showMarkToast(QWidget *view, const QString &text, const QString &mark)
{
    if (!view)
        return nullptr;
    auto *hud = new ProgressHUD(view);
    auto *image = new ImageView(Images::named(mark));
    hud->setCustomView(image);
    hud->setMode(ProgressHUD::Mode::CustomView);
    hud->setLabelText(text);
    hud->color = CustomControls::blackHalf();
    // Gone from the view once hidden, like the text toast: otherwise every toast would stay
    // behind as a hidden child of the screen.
    hud->removeFromSuperViewOnHide = true;
    ui::addSubview(view, hud);
    hud->show(true);
    // The hide is scheduled now and happens later, so the call returns at once with the toast
    // still visible.
    hud->hide(true, CustomControls::kToastSeconds);
    return hud;
}

} // namespace

Label *CustomControls::createLabelWithFrame(const QRectF &frame, const QFont &font, const QColor &textColor, uint tag)
{
    auto *label = new Label(frame);
    ui::setTag(label, int(tag));
    label->setFont(font);
    label->setTextColor(textColor);
    label->setTextAlignment(Qt::AlignHCenter);
    ui::setBackgroundColor(label, Qt::transparent);
    return label;
}

Button *CustomControls::createBtnWithFrame(const QRectF &frame, const QFont &font, const QPixmap &image,
                                           const QString &title, uint tag)
{
    auto *button = new Button(frame);
    ui::setTag(button, int(tag));
    ui::setBackgroundColor(button, Qt::transparent);
    button->setTitle(title, Button::Normal);
    button->setTitleColor(Qt::white, Button::Normal);
    button->setTitleFont(font);
    button->setBackgroundImage(image, Button::Normal);
    return button;
}

Button *CustomControls::createBtnWithFrame(const QRectF &frame, const QColor &bgColor, const QPixmap &image,
                                           const QString &text, uint tag)
{
    auto *button = new Button(frame);
    ui::setTag(button, int(tag));
    button->setTitle(text, Button::Normal);
    button->setTitleFont(ui::systemFont(tag >= kFirstSmallInterestTag ? 19 : 23));
    ui::setBackgroundColor(button, bgColor);
    button->setBackgroundImage(image, Button::Normal);
    // The background image stays unchanged while the button is pressed.
    button->setAdjustsImageWhenHighlighted(false);

    auto *mark = new ImageView(Images::named(QStringLiteral("Guide_itemSelected")), button);
    ui::setTag(mark, int(tag) + kSelectionMarkTagOffset);
    // The mark's centre sits half its size plus 5 points from the right and bottom edges. In a 100
    // × 60 button, a 20 × 20 mark is centred at (85, 45), so its corner is 5 points inside the
    // button.
    ui::setCenter(mark, QPointF(frame.width() - kMarkInset - mark->width() / 2.0,
                                frame.height() - kMarkInset - mark->height() / 2.0));
    // The mark starts hidden, so a newly built interest button appears unselected.
    mark->hide();
    return button;
}

ImageView *CustomControls::createImgView(const QRectF &frame, const QPixmap &image, uint tag)
{
    auto *imageView = new ImageView;
    ui::setFrame(imageView, frame);
    imageView->setImage(image);
    ui::setTag(imageView, int(tag));
    ui::setBackgroundColor(imageView, Qt::transparent);
    // Interaction is turned on so that the image view can receive touches.
    ui::setUserInteractionEnabled(imageView, true);
    return imageView;
}

AlertView *CustomControls::showAlertViewWithTitle(const QString &title, const QString &text,
                                                  AlertViewDelegate *delegate, int tag)
{
    // Only tag 99 chooses the nickname form; every other tag, including 0, gets the password form.
    const bool nickname = tag == kNicknameAlertTag;
    auto *alert = new AlertView(title, text, delegate, QStringLiteral("取消"),
                                {nickname ? QStringLiteral("确定") : QStringLiteral("保存")});
    ui::setTag(alert, tag);
    if (nickname) {
        alert->setAlertViewStyle(AlertView::Style::PlainTextInput);
    } else {
        alert->addTextField(QStringLiteral("请输入原密码"), true);
        alert->addTextField(QStringLiteral("请输入新密码"), true);
    }
    // When there is no window, show() fails. Nothing else owns the alert yet, so it is deleted
    // here and the caller gets null.
    if (!alert->show()) {
        delete alert;
        return nullptr;
    }
    return alert;
}

ProgressHUD *CustomControls::showProgressMessageInView(QWidget *view, const QString &text)
{
    // BusyHUD gives the HUD shown over the view, or null; in that case nothing is configured.
    ProgressHUD *hud = BusyHUD(view, true);
    if (!hud)
        return nullptr;
    hud->setMode(ProgressHUD::Mode::Text);
    hud->setLabelText(text);
    hud->setLabelFont(ui::systemFont(16));
    hud->margin = 3;
    // The toast is at least two thirds of the screen's width and 60 points high. On a 375-point
    // screen that is 250 × 60.
    hud->minSize = QSizeF(DeviceProfile::current().width * 2.0 / 3.0, 60);
    hud->yOffset = -30;
    hud->cornerRadius = 4;
    hud->removeFromSuperViewOnHide = true;
    hud->color = blackHalf();
    // The HUD is laid out again after the mode, text, font, margin and minimum size are set, so
    // that the HUD BusyHUD already showed picks them up.
    hud->relayout();
    hud->hide(true, kToastSeconds);
    return hud;
}

ProgressHUD *CustomControls::showProgressSuccessInView(QWidget *view, const QString &text)
{
    // The success and failure toasts differ only in the mark image name passed to showMarkToast.
    return showMarkToast(view, text, QStringLiteral("CheckmarkSuccess.png"));
}

ProgressHUD *CustomControls::showProgressFailedInView(QWidget *view, const QString &text)
{
    return showMarkToast(view, text, QStringLiteral("CheckmarkFailed.png"));
}
