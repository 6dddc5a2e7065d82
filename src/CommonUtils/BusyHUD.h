#pragma once

class ProgressHUD;
class QWidget;

// The busy indicator a screen lays over its view while its first request runs: a spinner in
// a half-black box 20 points above the centre, gone from the view once hidden. A screen takes
// it away with ProgressHUD::hideAllHUDsForView when the reply arrives.
ProgressHUD *BusyHUD(QWidget *view, bool animated);
// The same with a transparent box: only the spinner shows.
ProgressHUD *ClearBusyHUD(QWidget *view, bool animated);
// Takes away the busy indicators over the view only: a toast shown there keeps its time.
void hideBusyHUDs(QWidget *view);
