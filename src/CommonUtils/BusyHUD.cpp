/*
 * Creates and takes down spinner overlays: BusyHUD and ClearBusyHUD differ only in box colour and
 * share busyHUD, while hideBusyHUDs hides just the Indeterminate HUDs on a view.
 */
#include "BusyHUD.h"

#include "CustomControls.h"
#include "ProgressHUD.h"

namespace {

ProgressHUD *busyHUD(QWidget *view, bool animated, const QColor &box)
{
    // A null view shows nothing and returns null.
    if (!view)
        return nullptr;
    auto *hud = new ProgressHUD(view);
    hud->color = box;
    hud->removeFromSuperViewOnHide = true;
    hud->yOffset = -20;
    hud->show(animated);
    return hud;
}

} // namespace

ProgressHUD *BusyHUD(QWidget *view, bool animated)
{
    return busyHUD(view, animated, CustomControls::blackHalf());
}

ProgressHUD *ClearBusyHUD(QWidget *view, bool animated)
{
    return busyHUD(view, animated, Qt::transparent);
}

void hideBusyHUDs(QWidget *view, bool animated)
{
    for (ProgressHUD *hud : ProgressHUD::allHUDsForView(view)) {
        if (hud->mode() != ProgressHUD::Mode::Indeterminate)
            continue;
        hud->removeFromSuperViewOnHide = true;
        hud->hide(animated);
    }
}
