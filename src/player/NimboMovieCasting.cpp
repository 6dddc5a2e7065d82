// The player's casting (the full-screen push button, the dongle hand-over) and its share panel.
#include "CustomControls.h"
#include "NimboMovieViewController.h"

#include <QVariant>

// Routes the top bar's buttons by tag: share opens the share panel except for a local file,
// recommend and collect both go to topBarRecordClick with their own tag, and any other tag does
// nothing.
void NimboMovieViewController::topBtnClick(Button *sender)
{
    const int tag = ui::tag(sender);
    if (tag == kShareBtnTag && !isLocal())
        initAllSharePlat();
    else if (tag == kRecommendBtnTag || tag == kCollectBtnTag)
        topBarRecordClick(tag);
}

// Casting ---------------------------------------------------------------------------------------

void NimboMovieViewController::airPlayClick(Button *)
{
    // A released finder leaves its receiver playing: only the explicit stops stop it.
    delete airManager.data();
    // The previous finder was deleted just above, so only the new one searches and calls back.
    airManager = new AKAirplayManager(this);
    // The delegate is set before findDevices so the connect and cancel callbacks reach this
    // controller.
    airManager->setDelegate(this);
    airManager->findDevices();
}

void NimboMovieViewController::managerDidConnectToDevice(AKAirplayManager *, AKDevice *device)
{
    if (!device)
        return;
    // An empty url means nothing is loaded yet: the dongle then stays connected but is sent no
    // content.
    const QString playUrl = m_moviePlayer->contentUrl();
    // Only the dongle takes the hand-over; another receiver stays connected and gets nothing.
    if (device->hostname().startsWith(kDonglePrefix)) {
        if (!playUrl.isEmpty())
            sendVideoWithPlayUrl(playUrl);
        return;
    }
    CustomControls::showProgressMessageInView(view(), kNotDongleToast);
}

void NimboMovieViewController::managerDidCancelConnect(AKAirplayManager *manager)
{
    // Cancelling sends a stop to the receiver still connected; with no connected device nothing is
    // sent.
    if (manager && manager->connectedDevice())
        manager->connectedDevice()->sendStop();
}

void NimboMovieViewController::sendVideoWithPlayUrl(const QString &playUrl)
{
    // The url goes out only with a connected device, but the host's remote-control view opens
    // either way.
    if (airManager && airManager->connectedDevice())
        airManager->connectedDevice()->sendContentURL(playUrl);
    const QVariantMap handedOver = videoDict();
    if (NimboMovieDelegate *host = m_delegate.get())
        host->showAirPlayControlViewWithData(handedOver);
}

QVariantMap NimboMovieViewController::videoDict() const
{
    // Lists never loaded go as "", like unset texts; the remote control reads only the texts.
    const auto textOrEmpty = [](const QString &value) { return value.isNull() ? QStringLiteral("") : value; };
    const auto listOrEmpty = [](const QList<MoviePlayDetailModel> &list) {
        return list.isEmpty() ? QVariant(QStringLiteral("")) : QVariant::fromValue(list);
    };
    // The three indexes go as numbers; only the texts and the two lists are replaced by "" when
    // unset.
    return {
        {QStringLiteral("videoId"), textOrEmpty(movieVideoIds)},
        {QStringLiteral("videoType"), textOrEmpty(movieClassIds)},
        {QStringLiteral("videoName"), textOrEmpty(movieVideoName)},
        {QStringLiteral("cateType"), textOrEmpty(movieCateType)},
        {QStringLiteral("videoSeries"), listOrEmpty(movieSeriesArr)},
        {QStringLiteral("videoSource"), listOrEmpty(movieSourceArr)},
        {QStringLiteral("seriesIndex"), movieSeriesIndex},
        {QStringLiteral("sourceIndex"), movieSourceIndex},
        {QStringLiteral("clearIndex"), movieClearIndex},
    };
}

// Sharing ---------------------------------------------------------------------------------------

VideoShareTexts NimboMovieViewController::shareTexts() const
{
    // movieCateType picks which of the two share models textsFor works from.
    return textsFor(movieShareModel, movieNewsShareModel, movieCateType == MovieType::kNews, false);
}

void NimboMovieViewController::pauseForShare()
{
    m_moviePlayer->pause();
}

void NimboMovieViewController::interfaceShareDidEnd()
{
    // Playback resumes whichever way the share ends, through the interface or the client.
    m_moviePlayer->play();
}

void NimboMovieViewController::clientShareDidEnd()
{
    m_moviePlayer->play();
}
