#pragma once

#include "LocalMediaLibrary.h"
#include "MoviePlayer.h"
#include "ViewController.h"

#include <QList>
#include <QPointer>

#include <memory>

class Button;
class ImageView;
class Label;
class RepeatingTimer;
class Slider;
class View;

// The music player for the phone's own songs: cover, title, artist, times, a seek slider,
// previous / play-pause / next, a volume slider and the play mode that decides what follows
// the end of a song. The browser makes it for a tapped song with the song's address, then
// hands over the row and the whole song list.
//
// Sound only: the player's picture is never asked for. The screen closes through backView
// alone (back, next on the last song, previous on the first, the end of a song in order mode).
class NimboMusicViewController : public ViewController
{
    Q_OBJECT
public:
    // Play modes: close at the end of a song, go on round the list, repeat the song.
    enum PlayOrder { Order = 0, Cycle = 2, Repeat = 3 };

    static constexpr int kTotalTimeTag = 101;
    static constexpr int kVolumeSliderTag = 400;
    // How far behind or ahead of the playback the seek slider may have been let go and still
    // be left where it is.
    static constexpr qint64 kSliderFollowSeconds = 11;

    explicit NimboMusicViewController(const QString &contentUrl, QObject *parent = nullptr);
    ~NimboMusicViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    int supportedInterfaceOrientations() const override { return OrientationMask::Portrait; }

    QString contentUrl() const { return m_contentUrl; }
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index) { m_currentIndex = index; }
    const QList<MediaItem> &urlArray() const { return m_urlArray; }
    void setUrlArray(const QList<MediaItem> &songs) { m_urlArray = songs; }
    int playOrder() const { return m_playOrder; }
    MoviePlayer *moviePlayer() const { return m_player.get(); }

    // The views a user sees, for tests and the tour.
    View *navView() const { return m_navView; }
    View *toolView() const { return m_toolView; }
    ImageView *coverArtView() const { return m_coverArtView; }
    Label *titleLbl() const { return m_titleLbl; }
    Label *nameLbl() const { return m_nameLbl; }
    Label *currentTimeLabel() const { return m_currentTimeLabel; }
    Label *totalTimeLabel() const;
    Slider *progressSlider() const { return m_progressSlider; }
    Button *backButton() const { return m_backBtn; }
    Button *orderBtn() const { return m_orderBtn; }
    Button *volumeBtn() const { return m_volumeBtn; }
    Button *playButton() const { return m_playBtn; }
    Button *previousButton() const { return m_previousBtn; }
    Button *nextButton() const { return m_nextBtn; }
    View *routeBox() const { return m_routeBox; }

    // "%02d:%02d" of the whole seconds.
    static QString timeText(qint64 seconds);

    // Actions of the buttons and sliders.
    void backView();
    void chooseLoop();
    void playOrPause();
    void playPrevious();
    void playNext();
    void voiceClick();
    // Plays the song and shows its title, cover and artist.
    void resetMediaItem(const MediaItem &item);
    // The 1-second tick.
    void timerLoop();

private:
    void createContentView();
    void createNavView();
    void createToolView();
    void createCoverView();
    void showSong(const MediaItem &item);
    void sliderChanged(Slider *slider);
    void progressSliderChanged();
    void progressSliderChangedDone();
    void moviePlayNext(MoviePlayer::FinishReason reason);
    void playerStateChanged();
    void applyEndOfSong();
    void observeFinish(bool on);

    QString m_contentUrl;
    int m_currentIndex = 0;
    QList<MediaItem> m_urlArray;
    int m_playOrder = Order;
    qint64 m_currentTime = 0;
    std::unique_ptr<MoviePlayer> m_player;
    std::unique_ptr<RepeatingTimer> m_loopTimer;
    QList<QMetaObject::Connection> m_finishObservers;
    // The end-of-song rule runs once per song. When the tick has ended a song, that song's own
    // finish may still be on its way: a finish that comes before any other news of the player
    // belongs to the ended song, not to the one playing now.
    bool m_lateFinishPossible = false;
    // Songs that failed one after the other, without one playing in between.
    qsizetype m_failuresInARow = 0;
    bool m_started = false;
    bool m_closing = false;
    // The song whose cover is wanted: a late answer for an earlier song is dropped.
    QString m_coverPath;

    View *m_contentView = nullptr;
    View *m_navView = nullptr;
    View *m_toolView = nullptr;
    ImageView *m_coverArtView = nullptr;
    Label *m_titleLbl = nullptr;
    Label *m_nameLbl = nullptr;
    Label *m_currentTimeLabel = nullptr;
    Slider *m_progressSlider = nullptr;
    Button *m_backBtn = nullptr;
    Button *m_orderBtn = nullptr;
    Button *m_volumeBtn = nullptr;
    Button *m_playBtn = nullptr;
    Button *m_previousBtn = nullptr;
    Button *m_nextBtn = nullptr;
    View *m_routeBox = nullptr;
};
