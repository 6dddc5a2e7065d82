#pragma once

#include "AKAirplayManager.h"
#include "AKDevice.h"
#include "PhotoUrlList.h"
#include "ScrollView.h"
#include "ViewController.h"

#include <QImage>
#include <QList>
#include <QPointer>

class ImageView;
class Label;

// An album's photos one at a time, full width, in a paged strip the user swipes through, with
// the photo's number at the top right and a bottom bar with back and AirPlay. Once a receiver
// is connected, the photo on screen is pushed to it, and again after every page change.
//
// An album of more than three photos is shown on three recycled pages: the middle one shows
// the current photo, and a swipe to an outer page shifts the pages by one, loading the one
// new picture. Smaller albums have a page per photo.
class PhotoDetailViewController : public ViewController,
                                  public ScrollViewDelegate,
                                  public AKAirplayManagerDelegate,
                                  public AKAirplayManagerDelegate::DidFindDevice,
                                  public AKAirplayManagerDelegate::DidConnectToDevice,
                                  public AKAirplayManagerDelegate::DidCancelConnect,
                                  public AKDeviceDelegate
{
    Q_OBJECT
public:
    static constexpr int kPageTagBase = 10; // page p's picture: 10 + p
    static constexpr int kPagerTag = 300;
    static constexpr int kCounterTag = 301;
    static constexpr int kBottomBarTag = 302;
    static constexpr int kBackTag = 303;
    static constexpr int kAirPlayTag = 304;
    static inline const QString kPageName = QStringLiteral("PhotoDetailView");

    explicit PhotoDetailViewController(QObject *parent = nullptr);
    // Stops a connected receiver, so the photo leaves the television with the viewer.
    ~PhotoDetailViewController() override;

    PhotoUrlList urlArray() const { return m_urlArray; }
    void setUrlArray(PhotoUrlList urls) { m_urlArray = std::move(urls); }
    qint64 currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(qint64 index) { m_currentIndex = index; }

    ScrollView *scrollView() const { return m_scrollView; }
    Label *label() const { return m_label; }
    AKAirplayManager *manager() const { return m_manager; }
    bool isAirplaying() const { return m_isAirplaying; }
    // The picture of the photo on screen: what a push sends.
    QImage currentImg() const { return m_currentImg; }
    // The photo each page shows, by page.
    QList<int> pagePhotoIndexes() const;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void backView();
    void chooseAirplay();
    void sendPhoto();

    void scrollViewDidScroll(ScrollView *scrollView) override;
    void managerDidFindDevice(AKAirplayManager *manager, AKDevice *device) override;
    void managerDidConnectToDevice(AKAirplayManager *manager, AKDevice *device) override;
    void managerDidCancelConnect(AKAirplayManager *manager) override;
    void deviceDidSendBackMessage(AKDevice *device, const QString &message) override;

private:
    int photoCount() const { return m_urlArray ? int(m_urlArray->size()) : 0; }
    // The count the counter shows: the album's, or with a page per photo the pages made at load
    // (photos the browser adds later have no page).
    int shownCount() const { return m_threePages ? photoCount() : m_pageCount; }
    void buildCounter();
    void buildPager();
    void buildBottomBar();
    ImageView *makePage(int page, int photoIndex);
    void placePage(ImageView *view, int page);
    void loadPicture(ImageView *view, int photoIndex);
    void takeImageOfPage(int page);
    void updateCounter();
    void pushIfCasting();
    void shiftPages(bool forward);

    PhotoUrlList m_urlArray;
    qint64 m_currentIndex = 0;
    bool m_threePages = false; // the recycled layout, decided when the view loads
    int m_pageCount = 0;
    QPointer<ScrollView> m_scrollView;
    QPointer<Label> m_label;
    QList<QPointer<ImageView>> m_pages; // by page
    QPointer<AKAirplayManager> m_manager;
    bool m_isAirplaying = false;
    QImage m_currentImg;
};
