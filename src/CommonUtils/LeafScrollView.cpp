/*
 * Keeps three views (background picture, content container, refresh picture) as frames in content
 * coordinates and re-places their widgets after every scroll. A pull reshapes those frames from
 * the pull's fraction of the content height and turns the refresh picture. A release beyond the
 * threshold starts a chain of short rotation animations, which endUpdating stops before the
 * picture glides back to rest. m_loading shuts the pull logic out for that whole cycle.
 */
#include "LeafScrollView.h"

#include "Animation.h"
#include "Controls.h"
#include "Images.h"

#include <QPainter>

namespace {

// An image view that can be turned about its centre.
class TurningImageView : public ImageView
{
public:
    using ImageView::ImageView;
    qreal rotation() const { return m_radians; }
    void setRotation(qreal radians)
    {
        m_radians = radians;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (image().isNull())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Rotating about the centre takes a move to the centre, the turn, and a move back; without
        // the moves the picture would swing about its top-left corner.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(qRadiansToDegrees(m_radians));
        p.translate(-width() / 2.0, -height() / 2.0);
        p.drawPixmap(QRectF(rect()), image(), QRectF(QPointF(0, 0), image().size()));
    }

private:
    qreal m_radians = 0;
};

TurningImageView *turning(ImageView *view)
{
    // The cast holds only for the refresh picture, which prepare creates as a TurningImageView.
    return static_cast<TurningImageView *>(view);
}

} // namespace

LeafScrollView::LeafScrollView(const QRectF &frame, QWidget *parent)
    : ScrollView(frame, parent)
{
    prepare();
}

LeafScrollView::~LeafScrollView()
{
    // A step still running would call back into a destroyed object, so it is cancelled here.
    if (m_animation)
        ui::cancelAnimation(m_animation);
}

void LeafScrollView::prepare()
{
    const qreal w = width(), h = height();
    showsHorizontalScrollIndicator = false;
    scrollsToTop = false;

    // The background begins a header band above the content's top, so a pull uncovers it.
    m_bgFrame = QRectF(0, -kHeaderBand, w, h - kHeaderBand);
    m_bgImageView = new ImageView(this);
    m_bgImageView->setImage(Images::named(QStringLiteral("Parsonal_BG")));

    m_containerFrame = QRectF(0, kHeaderBand, w, h - 2 * kHeaderBand);
    m_restContainerFrame = m_containerFrame;
    m_containerView = new View(this);
    ui::setBackgroundColor(m_containerView, ui::rgb(237, 236, 244));

    m_refreshCenter = restingRefreshCenter();
    m_refreshImgView = new TurningImageView(this);
    m_refreshImgView->setImage(Images::named(QStringLiteral("refresh")));
    m_refreshImgView->resize(25, 25);

    // The last widget raised ends on top: the refresh picture lies over the container, which lies
    // over the background.
    for (QWidget *v :
         {static_cast<QWidget *>(m_bgImageView), m_containerView.data(), static_cast<QWidget *>(m_refreshImgView)}) {
        v->show();
        v->raise();
    }
    // One point taller than the view, so a pull always bounces.
    setContentSize({w, h + 1});
    connect(this, &ScrollView::didScroll, this, &LeafScrollView::scrolled);
    // The release itself counts: the glide back may leave the threshold in its first frame.
    connect(this, &ScrollView::didEndDragging, this, &LeafScrollView::scrolled);
    placeViews();
}

QPointF LeafScrollView::restingRefreshCenter() const
{
    return {width() / 2.0, -20};
}

qreal LeafScrollView::refreshRotation() const
{
    return turning(m_refreshImgView)->rotation();
}

void LeafScrollView::layoutVisibleContent()
{
    placeViews();
}

void LeafScrollView::setContainerFrame(const QRectF &frame)
{
    m_containerFrame = frame;
    m_restContainerFrame = frame;
    placeViews();
}

void LeafScrollView::placeViews()
{
    if (!m_containerView)
        return;
    // Subtracting the offset turns content coordinates into widget positions, so the frames stay
    // fixed in content while the widgets follow the scroll.
    const QPointF offset = contentOffset();
    ui::setFrame(m_bgImageView, m_bgFrame.translated(-offset));
    ui::setFrame(m_containerView, m_containerFrame.translated(-offset));
    ui::setCenter(m_refreshImgView, m_refreshCenter - offset);
    if (m_headerBand)
        ui::setFrame(m_headerBand, m_headerBandFrame.translated(-offset));
}

ImageView *LeafScrollView::addHeaderBand(const QRectF &frame)
{
    // A second band replaces the first rather than stacking over it.
    delete m_headerBand.data();
    auto *band = new ImageView(this);
    ui::setBackgroundColor(band, Qt::transparent);
    ui::setUserInteractionEnabled(band, true);
    m_headerBand = band;
    m_headerBandFrame = frame;
    band->show();
    band->raise();
    placeViews();
    return band;
}

Button *LeafScrollView::createAvatarButton(QWidget *band)
{
    auto *avatar = new Button(QRectF(76 - 24, 42.5 - 24, 48, 48), band);
    avatar->layer().cornerRadius = 24;
    avatar->layer().masksToBounds = true;
    avatar->layer().borderWidth = 1;
    avatar->layer().borderColor = Qt::white;
    return avatar;
}

void LeafScrollView::scrolled()
{
    const qreal y = contentOffset().y();
    const qreal contentHeight = contentSize().height();
    // At rest y is -20, so p is 0. A pull to y -80 with content height 601 gives p ≈ -0.0998: the
    // background top moves to about -102 and the container top to about 156, so the container
    // moves twice as far.
    const qreal p = contentHeight > 0 ? (y + kTopBarAllowance) / contentHeight : 0;
    const qreal w = width(), h = height();

    // Past a full header band of pull the frames keep the last stretch.
    if (p <= 0 && y > -kHeaderBand) {
        m_bgFrame.moveTop(-kHeaderBand * (1 + 1.5 * p));
        const qreal t = kHeaderBand * (1 - 3 * p);
        m_containerFrame = QRectF(0, t, w, h - t);
    } else if (p > 0) {
        // Back from a pull: a glide may skip the last frames before the edge, so the views
        // return to rest here rather than keep the stretch of the last pulled frame.
        m_bgFrame.moveTop(-kHeaderBand);
        m_containerFrame = m_restContainerFrame;
    }
    if (!m_loading) {
        // At p 0 this gives -35, and it rises as the pull deepens.
        const qreal followY = 20 - kRefreshThreshold * (1 + 10.5 * p);
        if (isDragging()) {
            // While dragging, the picture follows only until the pull passes the threshold, then
            // stays there.
            if (y >= -kRefreshThreshold)
                m_refreshCenter.setY(followY);
            turning(m_refreshImgView)->setRotation(30 * p);
        } else if (y < -kRefreshThreshold) {
            startRotate();
        } else {
            m_refreshCenter.setY(followY);
        }
    }
    placeViews();
}

void LeafScrollView::startRotate()
{
    // m_loading also keeps a second release from starting another spin.
    m_loading = true;
    m_stopRotating = false;
    m_angle = 0;
    rotateRefreshImage();
    if (beginUpdatingBlock)
        beginUpdatingBlock(this);
}

void LeafScrollView::rotateRefreshImage()
{
    const qreal from = refreshRotation();
    const qreal to = qDegreesToRadians(m_angle);
    // Each 0.01 s step turns from the current angle to m_angle, and its completion adds 10 degrees
    // and starts the next step, giving a continuous spin.
    m_animation = ui::animate(
        this, 0.01, [this, from, to](double t) { turning(m_refreshImgView)->setRotation(from + (to - from) * t); },
        [this] {
            m_animation = 0;
            m_angle += 10;
            // The flag is read only at a step's end, so the spin stops after the step under way.
            if (m_stopRotating)
                glideRefreshBack();
            else
                rotateRefreshImage();
        });
}

void LeafScrollView::glideRefreshBack()
{
    const QPointF from = m_refreshCenter;
    const QPointF to = restingRefreshCenter();
    m_animation = ui::animate(
        this, 0.2,
        [this, from, to](double t) {
            m_refreshCenter = from + (to - from) * ui::easeInOut(t);
            placeViews();
        },
        [this] {
            m_animation = 0;
            // Loading is cleared only once the glide has finished, so pulls during the glide
            // cannot start another spin.
            m_loading = false;
        });
}

void LeafScrollView::endUpdating()
{
    m_stopRotating = true;
}
