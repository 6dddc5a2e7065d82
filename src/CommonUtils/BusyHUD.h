#pragma once

class ProgressHUD;
class QWidget;

// The busy indicator a screen lays over its view while its first request runs: a spinner in
// a half-black box 20 points above the centre, gone from the view once hidden. A screen takes
// it away with hideBusyHUDs when the reply or the failure arrives.
ProgressHUD *BusyHUD(QWidget *view, bool animated);
// The same with a transparent box: only the spinner shows.
ProgressHUD *ClearBusyHUD(QWidget *view, bool animated);
// The one way to end the busy indicators over a view after a reply or a failure: only the
// indicators go (each removed from the view once hidden); a toast shown there keeps its time.
// Unanimated, it is gone at once and covers the view's buttons no longer.
void hideBusyHUDs(QWidget *view, bool animated = true);
