// Live mode of the video screen: the channel's addresses, previous and next channel, hot
// channels, and the turn to on-demand for a programme's recording.
#include "AppManager.h"
#include "CommonMethod.h"
#include "CustomControls.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "VideoPlayViewController.h"

void VideoPlayViewController::requestLivePlaySourceWithChannelId(const QString &channelId, const QString &identity)
{
    // Asks the guide for one channel with this screen as remote delegate; the answer arrives
    // through the delegate callbacks under identity.
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    const QString url = RequestQuery(manager.baseRequestURLString(QStringLiteral("epg.myChannelEpg")))
                            .keyPair()
                            .add(QStringLiteral("channelIds"), channelId)
                            .url();
    manager.setRemoteDelegate(this);
    manager.asyncGetRequestWithString(url, identity);
}

// The reply always reaches the screen (replies go to their sender), so the guide never has to
// pass it on.
void VideoPlayViewController::didReceiveLiveEpgReply(const QJsonValue &reply)
{
    // Only the first channel of the reply is used; an empty list, or a channel without addresses,
    // leaves the player as it was.
    const LivePlayModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
    if (model.listArray.isEmpty())
        return;
    const ChannelEpgModel &channel = model.listArray.constFirst();
    const QStringList urls = channel.playAddresses();
    if (urls.isEmpty())
        return;
    // A pending switch flag swallows exactly one reply that has addresses and is cleared, so the
    // next such reply plays again.
    if (isPlayVodOrEpgChange) {
        isPlayVodOrEpgChange = false;
        return;
    }
    MoviePlayer *player = backEnd();
    if (!player)
        return;
    // The whole address list is kept on the player while playback starts from the first address.
    m_moviePlayer->movieLiveSourceArr = urls;
    m_moviePlayer->updateLiveTvNameWithTitle(RecordJson::keyText(channel.zh_name));
    player->setContentUrl(urls.constFirst());
    player->prepareToPlay();
    player->play();
}

void VideoPlayViewController::movieNextEpgToPlay()
{
    AppManager::instance().isPlayVideoChange = true;
    // The change flag is set even when the move is refused; there is no wrap, so at the last entry
    // a message shows and the index stays.
    if (m_currentEpgIndex + 1 >= m_liveEpgArr.size()) {
        CustomControls::showProgressMessageInView(view(), QStringLiteral("已经是最后一个EPG"));
        return;
    }
    // The index moves only when the switch succeeded: at index 2 of 5, a channel without addresses
    // at 3 leaves the index at 2 and the old stream playing.
    if (createNewEpgViewWithIndex(m_currentEpgIndex + 1))
        ++m_currentEpgIndex;
}

void VideoPlayViewController::movieForwardEpgToPlay()
{
    AppManager::instance().isPlayVideoChange = true;
    if (m_currentEpgIndex <= 0) {
        CustomControls::showProgressMessageInView(view(), QStringLiteral("已经是第一个EPG"));
        return;
    }
    if (createNewEpgViewWithIndex(m_currentEpgIndex - 1))
        --m_currentEpgIndex;
}

bool VideoPlayViewController::createNewEpgViewWithIndex(int index)
{
    if (index < 0 || index >= m_liveEpgArr.size())
        return false;
    const ChannelEpgModel channel(m_liveEpgArr.at(index));
    const QStringList urls = channel.playAddresses();
    MoviePlayer *player = backEnd();
    if (urls.isEmpty() || !player)
        return false;
    // The old stream is stopped and its address emptied before the new first address is set and
    // played.
    player->stop();
    player->setContentUrl(QString());
    player->setContentUrl(urls.constFirst());
    player->prepareToPlay();
    player->play();
    // The source index goes back to 0 because playback starts from the first address of the new
    // list.
    m_moviePlayer->movieSourceIndex = 0;
    m_moviePlayer->updateLiveTvNameWithTitle(RecordJson::keyText(channel.zh_name));
    // The address lists and channel id change only after playback has started, so an early return
    // keeps the previous channel's state whole.
    m_liveUrlArr = urls;
    m_moviePlayer->movieLiveSourceArr = urls;
    m_playChannleIds = channel.channelId;
    return true;
}

// liveEpgArr and currentEpgIndex stay: previous and next go on from the list's position.
void VideoPlayViewController::movieSelectHotLiveWithChannelId(const QString &channelId)
{
    AppManager::instance().isPlayVideoChange = true;
    // Unlike previous and next, a hot channel plays only when the guide reply arrives; its id is
    // stored at once.
    requestLivePlaySourceWithChannelId(channelId, kLiveEpgIdentity);
    m_playChannleIds = channelId;
}

void VideoPlayViewController::currentPlayLiveWithData(const VideoListModel &programme)
{
    // Only the ids and the title change; the running stream is not touched.
    m_playClassIds = programme.classId;
    m_playVideoIds = programme.videoId;
    if (m_moviePlayer)
        m_moviePlayer->updateMovieNameWithTitle(RecordJson::keyText(programme.title));
}

void VideoPlayViewController::vodPlayChooseWithData(const VideoListModel &programme)
{
    switchLiveToVod(programme.videoId, programme.classId, RecordJson::keyText(programme.title));
}

void VideoPlayViewController::vodMovieSelectWithIndex(const MovieListModel &video, int)
{
    switchLiveToVod(video.ids, video.classId, RecordJson::keyText(video.title));
}

void VideoPlayViewController::switchLiveToVod(const FieldValue &videoId, const FieldValue &classId,
                                              const QString &title)
{
    // Both ids must be non-empty; otherwise a message shows and live playback continues.
    if (RecordJson::keyText(videoId).isEmpty() || RecordJson::keyText(classId).isEmpty()) {
        CustomControls::showProgressMessageInView(view(), QStringLiteral("无法获取点播资源"));
        return;
    }
    if (MoviePlayer *player = backEnd())
        player->stop();
    m_movieType = MovieType::kVod;
    replaceMoviePlayer();
    removeVideoScrollView();
    // The ids are set after the old scroll view is removed and before the new one is created.
    m_playVideoIds = videoId;
    m_playClassIds = classId;
    createVideoScrollView();
    // The title goes to whatever player m_moviePlayer holds after replaceMoviePlayer.
    if (m_moviePlayer)
        m_moviePlayer->updateMovieNameWithTitle(title);
}
