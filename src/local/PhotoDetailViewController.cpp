/*
 * Shows an album's photos full screen in a horizontally paged scroll view and, once an AirPlay
 * receiver connects, pushes the photo on screen to it. viewDidLoad fixes the layout once: more
 * than three photos get three pages that shiftPages recycles, and fewer get one page per photo.
 * Each page remembers its photo index in a dynamic property. scrollViewDidScroll turns each
 * resting offset into m_currentIndex, takes m_currentImg from that page and updates the counter.
 * When the current page's picture arrives later, loadPicture's callback fills m_currentImg
 * instead. Every change goes through pushIfCasting, which sends only while m_isAirplaying is set
 * by the manager's connect callback.
 */
#include "PhotoDetailViewController.h"

#include "Analytics.h"
#include "Controls.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "LocalLog.h"
#include "PhotoLibrary.h"
#include "Window.h"

namespace {

const char kPhotoIndexProperty[] = "photoIndex";

int photoIndexOf(const QWidget *view)
{
    // A null view gives -1. A view without the property reads as 0, because an invalid QVariant
    // converts to 0.
    return view ? view->property(kPhotoIndexProperty).toInt() : -1;
}

} // namespace

PhotoDetailViewController::PhotoDetailViewController(QObject *parent)
    : ViewController(parent)
{
    // The pager fills the space between the status bar and the bottom bar exactly, its photos
    // as tall as it is: an inset would push them onto the bottom bar and let them move up and
    // down between pages.
    automaticallyAdjustsScrollViewInsets = false;
}

PhotoDetailViewController::~PhotoDetailViewController()
{
    // Without a manager no receiver was connected from here, so there is nothing to stop.
    if (!m_manager)
        return;
    // The delegates are cleared first, so later callbacks from the manager or the device do not
    // reach this object while it is destroyed.
    m_manager->setDelegate(nullptr);
    if (AKDevice *device = m_manager->connectedDevice()) {
        device->setDelegate(nullptr);
        device->sendStop();
    }
}

QList<int> PhotoDetailViewController::pagePhotoIndexes() const
{
    QList<int> indexes;
    // The list follows m_pages order, so after a forward shift it reads, for example, 4, 5, 6
    // instead of 3, 4, 5.
    for (const auto &page : m_pages)
        indexes.append(photoIndexOf(page));
    return indexes;
}

void PhotoDetailViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    ui::setBackgroundColor(view(), Qt::white);
    // The layout depends on the count at load time. With 5 photos an index of 7 becomes 4, and an
    // empty album keeps index 0.
    const int n = photoCount();
    // An index from outside the album shows its nearest end.
    m_currentIndex = n > 0 ? std::clamp<qint64>(m_currentIndex, 0, n - 1) : 0;
    // m_pageCount freezes the page-per-photo count, because the shared list may grow later and
    // those added photos get no page.
    m_threePages = n > 3;
    m_pageCount = m_threePages ? 3 : n;
    buildCounter();
    buildPager();
    buildBottomBar();
    // The counter was added before the pager, so it must be raised to stay visible above the
    // photos.
    m_label->raise();
}

void PhotoDetailViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    Analytics::shared().beginLogPageView(kPageName);
    Application::shared().setStatusBarStyle(StatusBar::Style::Default);
}

void PhotoDetailViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    Analytics::shared().endLogPageView(kPageName);
}

void PhotoDetailViewController::buildCounter()
{
    const qreal W = DeviceProfile::current().width;
    // The counter sits at the top right, 20 points in from the edge. updateCounter needs m_label
    // to be set, so it is called last.
    auto *label = new Label(QRectF(W - 120, 30, 100, 22));
    ui::setTag(label, kCounterTag);
    label->setFont(ui::systemFont(17, true));
    label->setTextAlignment(Qt::AlignHCenter);
    label->setTextColor(Qt::white);
    ui::setBackgroundColor(label, QColor::fromRgbF(0.3f, 0.3f, 0.3f, 0.6f));
    ui::Layer layer;
    layer.cornerRadius = 7;
    layer.masksToBounds = true;
    label->setLayer(layer);
    ui::setAlpha(label, 0.5);
    ui::addSubview(view(), label);
    m_label = label;
    updateCounter();
}

void PhotoDetailViewController::buildPager()
{
    const QSize size = view()->size();
    // The pager starts under the 20-point status bar and stops above the 44-point bottom bar, so
    // its height is the view's height minus 64 (20 + 44).
    auto *pager = new ScrollView(QRectF(0, 20, size.width(), size.height() - 64));
    ui::setTag(pager, kPagerTag);
    pager->pagingEnabled = true;
    pager->showsHorizontalScrollIndicator = false;
    pager->setDelegate(this);
    ui::addSubview(view(), pager);
    m_scrollView = pager;
    const qreal w = pager->width(), h = pager->height();
    const int n = photoCount();
    int startPage = int(m_currentIndex);
    if (m_threePages) {
        const int last = n - 1;
        // This is the window of three photos around the current one, pushed inward at the ends.
        // With 10 photos, index 0 shows 0, 1, 2 on page 0, index 9 shows 7, 8, 9 on page 2, and
        // index 4 shows 3, 4, 5 on page 1.
        const int first = m_currentIndex == 0 ? 0 : m_currentIndex == last ? last - 2 : int(m_currentIndex) - 1;
        startPage = m_currentIndex == 0 ? 0 : m_currentIndex == last ? 2 : 1;
        pager->setContentSize(QSizeF(3 * w, h));
        for (int p = 0; p < 3; ++p)
            m_pages.append(makePage(p, first + p));
    } else {
        pager->setContentSize(QSizeF(n * w, h));
        for (int p = 0; p < n; ++p)
            m_pages.append(makePage(p, p));
    }
    // The picture may not have arrived yet; then m_currentImg stays null until loadPicture's
    // callback fills it. An empty album has no page 0, so this also gives a null image.
    takeImageOfPage(startPage);
    pager->setContentOffset(QPointF(startPage * w, 0), false);
}

void PhotoDetailViewController::buildBottomBar()
{
    const DeviceProfile &screen = DeviceProfile::current();
    auto *bar = new ImageView(Images::named(QStringLiteral("Parsonal_image_bg")));
    ui::setFrame(bar, 0, screen.height - 44, screen.width, 44);
    ui::setTag(bar, kBottomBarTag);
    ui::setAlpha(bar, 0.6);
    // This is enabled so the buttons added to the bar can be tapped.
    ui::setUserInteractionEnabled(bar, true);
    ui::addSubview(view(), bar);

    const auto barButton = [bar](const QString &normal, const QString &pressed, int tag) {
        const QPixmap picture = Images::named(normal);
        const QSizeF size = Images::pointSize(picture);
        auto *button = new Button;
        button->setImage(picture, Button::Normal);
        button->setImage(Images::named(pressed), Button::Highlighted);
        ui::setTag(button, tag);
        ui::addSubview(bar, button);
        return std::pair{button, size};
    };
    const auto [back, backSize] =
        barButton(QStringLiteral("Back_arrow_normal"), QStringLiteral("Back_arrow_press"), kBackTag);
    // Each button keeps its picture's point size and is centred vertically in the 44-point bar: a
    // picture 30 points high sits at y = 7.
    ui::setFrame(back, 20, (44 - backSize.height()) / 2, backSize.width(), backSize.height());
    connect(back, &Button::clicked, this, &PhotoDetailViewController::backView);
    const auto [airPlay, airSize] =
        barButton(QStringLiteral("AirPlay_normal"), QStringLiteral("AirPlay_press"), kAirPlayTag);
    ui::setFrame(airPlay, screen.width - 20 - airSize.width(), (44 - airSize.height()) / 2, airSize.width(),
                 airSize.height());
    connect(airPlay, &Button::clicked, this, &PhotoDetailViewController::chooseAirplay);
}

ImageView *PhotoDetailViewController::makePage(int page, int photoIndex)
{
    auto *picture = new ImageView;
    picture->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    // The photo index is stored on the view itself, so it stays correct when shiftPages moves the
    // view to another page.
    picture->setProperty(kPhotoIndexProperty, photoIndex);
    // placePage reads m_scrollView's size, so buildPager must set m_scrollView before any page is
    // made.
    placePage(picture, page);
    m_scrollView->addSubview(picture);
    loadPicture(picture, photoIndex);
    return picture;
}

void PhotoDetailViewController::placePage(ImageView *view, int page)
{
    const qreal w = m_scrollView->width(), h = m_scrollView->height();
    ui::setFrame(view, page * w, 0, w, h);
    ui::setTag(view, kPageTagBase + page);
}

void PhotoDetailViewController::loadPicture(ImageView *view, int photoIndex)
{
    // An index outside the list loads nothing and leaves the page blank.
    if (photoIndex < 0 || photoIndex >= photoCount())
        return;
    // The controller may be gone when the picture arrives, and the QPointer turns that case into a
    // null check.
    QPointer<PhotoDetailViewController> self(this);
    PhotoLibrary::shared().fullScreenImage(
        m_urlArray->at(photoIndex), view, [self, view, photoIndex](const PhotoImage &picture) {
            if (picture.image.isNull()) {
                // The page stays blank.
                qCInfo(lcLocal).noquote() << "error=" << picture.error;
                return;
            }
            // A picture for a photo that is no longer current, or for a page already shifted out,
            // only fills its view and does not change what gets pushed.
            view->setImage(QPixmap::fromImage(picture.image));
            // The photo on screen was blank until now: it is what a receiver should show.
            if (self && photoIndex == self->m_currentIndex && self->m_pages.contains(view)) {
                self->m_currentImg = picture.image;
                self->pushIfCasting();
            }
        });
}

void PhotoDetailViewController::takeImageOfPage(int page)
{
    // QList::value gives a null pointer for a page out of range, and the QPointer is null for a
    // deleted page. Both cases give a null image.
    const ImageView *view = m_pages.value(page);
    m_currentImg = view ? view->image().toImage() : QImage();
}

void PhotoDetailViewController::updateCounter()
{
    const int n = shownCount();
    // The counter shows the 1-based position: index 2 of 5 reads "3 / 5", and an empty album reads
    // "0 / 0".
    if (m_label)
        m_label->setText(QStringLiteral("%1 / %2").arg(n > 0 ? m_currentIndex + 1 : 0).arg(n));
}

void PhotoDetailViewController::pushIfCasting()
{
    if (m_isAirplaying)
        sendPhoto();
}

void PhotoDetailViewController::sendPhoto()
{
    // A page whose picture has not arrived (or cannot be read) has nothing to show: it is
    // pushed when its picture arrives.
    if (m_currentImg.isNull())
        return;
    // With no manager or no connected device, the send is skipped without any message.
    if (AKDevice *device = m_manager ? m_manager->connectedDevice() : nullptr)
        device->sendImage(m_currentImg, true);
}

void PhotoDetailViewController::scrollViewDidScroll(ScrollView *scrollView)
{
    // Only a resting place on a whole page counts; every other offset is on the way.
    const int width = int(scrollView->width());
    // Offsets are truncated to whole points before the page check.
    const int offset = int(scrollView->contentOffset().x());
    // With width 375, offset 750 is page 2, and offset 740 is mid-glide and ignored.
    if (width <= 0 || offset % width != 0)
        return;
    const int page = offset / width;
    const int n = photoCount();
    if (!m_threePages) {
        // Coming to rest again on the photo already shown changes nothing (a glide may reach
        // its page twice: within a point of it, then on it).
        if (page < 0 || page >= m_pages.size() || page == m_currentIndex)
            return;
        m_currentIndex = page;
        takeImageOfPage(page);
        updateCounter();
        pushIfCasting();
        return;
    }
    // The recycled layout has only pages 0 to 2.
    if (page < 0 || page > 2)
        return;
    const qint64 old = m_currentIndex;
    // The middle page changes the photo only when the old photo was the first or the last. With 10
    // photos, moving from page 2 (index 9) to page 1 makes index 8, and the pages already show 7,
    // 8, 9, so no shift is needed. The recentring offset set after a shift also lands here with a
    // middle index and returns.
    if (page == 1) {
        // Back on the middle page after a shift: nothing changed.
        if (old != 0 && old != n - 1)
            return;
        m_currentIndex = old == 0 ? 1 : n - 2;
        takeImageOfPage(1);
        updateCounter();
        pushIfCasting();
        return;
    }
    // An outer page is one photo away from the old index, and the clamp keeps a swipe past an end
    // inside the album.
    m_currentIndex = std::clamp<qint64>(old + page - 1, 0, n - 1);
    if (m_currentIndex == old)
        return; // at an end photo already: nothing changes
    // Arriving at the first or last photo keeps the end window, with that photo on its outer page,
    // so no shift is done.
    if (m_currentIndex == 0 || m_currentIndex == n - 1) {
        takeImageOfPage(page);
        updateCounter();
        pushIfCasting();
        return;
    }
    // With pages 3, 4, 5 at index 4, a swipe to page 2 makes index 5, the pages become 4, 5, 6,
    // and the view jumps back to the middle page without animation.
    shiftPages(m_currentIndex > old);
    takeImageOfPage(1);
    m_scrollView->setContentOffset(QPointF(m_scrollView->width(), 0), false);
    updateCounter();
    pushIfCasting();
}

void PhotoDetailViewController::shiftPages(bool forward)
{
    // One page leaves, the other two move over by one, and one new picture is loaded.
    ImageView *leaving = forward ? m_pages.takeFirst() : m_pages.takeLast();
    // Deleting the widget also removes it from the scroll view.
    delete leaving;
    // Only the page that enters needs a new picture; the other two keep theirs.
    if (forward)
        m_pages.append(makePage(2, int(m_currentIndex) + 1));
    else
        m_pages.prepend(makePage(0, int(m_currentIndex) - 1));
    // This renumbers all three pages, so page p is again at p times the width with tag 10 + p.
    for (int p = 0; p < m_pages.size(); ++p)
        placePage(m_pages.at(p), p);
}

void PhotoDetailViewController::backView()
{
    // Outside a navigation stack, the back button does nothing.
    if (navigationController())
        navigationController()->popViewController(true);
}

void PhotoDetailViewController::chooseAirplay()
{
    // Each tap asks anew with a manager of its own; the earlier one goes, and a receiver it
    // connected stays held for the process but gets nothing more from here.
    if (m_manager) {
        // The old manager is detached before it is deleted, so it cannot call back. Deleting it
        // also clears the QPointer.
        m_manager->setDelegate(nullptr);
        delete m_manager.data();
    }
    // The manager is parented to this controller, and its results come back through the delegate
    // methods below.
    m_manager = new AKAirplayManager(this);
    m_manager->setDelegate(this);
    m_manager->setIfCheckDevice(false);
    m_manager->findDevices();
}

void PhotoDetailViewController::managerDidFindDevice(AKAirplayManager *, AKDevice *)
{
    qCInfo(lcLocal) << "Found device. Connecting...";
}

void PhotoDetailViewController::managerDidConnectToDevice(AKAirplayManager *, AKDevice *)
{
    // From now on every page change pushes its photo.
    m_isAirplaying = true;
    const int n = shownCount();
    int page = 1;
    // This finds the page that holds the current photo. With a page per photo it is the index
    // itself. In the recycled layout it is page 0 at the first photo, page 2 at the last, and page
    // 1 otherwise; for example, 10 photos at index 9 gives page 2.
    if (n <= 2 || m_currentIndex == 0)
        page = int(m_currentIndex);
    else if (m_currentIndex == n - 1)
        page = 2;
    // If that page's picture is still loading, nothing is sent now, and the load callback pushes
    // it when it arrives.
    takeImageOfPage(page);
    sendPhoto();
}

void PhotoDetailViewController::managerDidCancelConnect(AKAirplayManager *manager)
{
    // Page changes stop pushing, and a receiver that is still attached is told to stop.
    m_isAirplaying = false;
    if (manager && manager->connectedDevice())
        manager->connectedDevice()->sendStop();
}

void PhotoDetailViewController::deviceDidSendBackMessage(AKDevice *, const QString &message)
{
    qCDebug(lcLocal).noquote() << "receiver answered:" << message;
}
