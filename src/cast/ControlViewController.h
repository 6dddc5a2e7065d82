#pragma once

#include "CustomViewController.h"

#include <QVariantMap>

// The dongle remote control, with or without the video the dongle took over. For now a
// titled empty screen.
class ControlViewController : public CustomViewController
{
    Q_OBJECT
public:
    explicit ControlViewController(QObject *parent = nullptr);
    void viewDidLoad() override;

    // videoId, videoType, videoName, cateType, videoSeries, videoSource, seriesIndex,
    // sourceIndex, clearIndex.
    void setVideoDict(const QVariantMap &videoDict) { m_videoDict = videoDict; }
    QVariantMap videoDict() const { return m_videoDict; }

    // The hand-over every video list answers: the remote control pushed over the tab bar with
    // the video the dongle took over. Nothing without a navigation controller.
    static void pushWithVideo(NavigationController *nav, const QVariantMap &videoDict);

private:
    QVariantMap m_videoDict;
};
