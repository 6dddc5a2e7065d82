// The video screen's cast branch (a receiver plays the chosen address) and its share panel.
#include "MoviePlayer.h"
#include "VideoPlayViewController.h"

void VideoPlayViewController::airPlayDidSelect()
{
    // Any earlier manager is deleted before a fresh one searches for receivers, so only one
    // manager reports to this screen and each new cast starts with the receiver not marked
    // stopped.
    delete m_airManager.data();
    m_airManager = new AKAirplayManager(this);
    m_receiverStopped = false;
    m_airManager->setDelegate(this);
    m_airManager->findDevices();
}

void VideoPlayViewController::managerDidConnectToDevice(AKAirplayManager *, AKDevice *)
{
    // Sending waits for the connection; with no current address the receiver is left idle.
    if (!currentMovieUrl.isEmpty())
        sendVideoWithPlayUrl(currentMovieUrl);
}

void VideoPlayViewController::managerDidCancelConnect(AKAirplayManager *manager)
{
    if (manager && manager->connectedDevice())
        manager->connectedDevice()->sendStop();
}

void VideoPlayViewController::sendVideoWithPlayUrl(const QString &playUrl)
{
    if (m_airManager && m_airManager->connectedDevice()) {
        m_airManager->connectedDevice()->sendContentURL(playUrl);
        // A new address clears the stopped mark, so the next stopAirPlayDevice sends a stop again.
        m_receiverStopped = false;
    }
}

void VideoPlayViewController::stopAirPlayDevice()
{
    // The mark lets repeated calls send only one stop command per sent address.
    if (m_receiverStopped || !m_airManager || !m_airManager->connectedDevice())
        return;
    m_airManager->connectedDevice()->sendStop();
    m_receiverStopped = true;
}

VideoShareTexts VideoPlayViewController::shareTexts() const
{
    return textsFor(shareVideoModel, m_newsShareModel, isNews(), true);
}

void VideoPlayViewController::shareServiceChosen()
{
    // The flag is set before writeMoviePlayMessage runs, so that call can see the share tap.
    isShareBtnClick = true;
    writeMoviePlayMessage();
}

void VideoPlayViewController::clientShareDidEnd()
{
    if (MoviePlayer *player = backEnd())
        player->play();
}
