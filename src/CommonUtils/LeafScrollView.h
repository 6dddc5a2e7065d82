#pragma once

#include "Controls.h"
#include "ScrollView.h"

#include <QPointer>

#include <functional>

// A vertical scroll view with a stretching header: pulling the content down moves the
// container faster than the background picture behind it, so more of the picture shows,
// and a refresh picture turns with the pull and spins after a release beyond 55 points.
// The three views live in content coordinates; their widgets are placed for the current
// offset, so they may lie above the content's top edge.
class LeafScrollView : public ScrollView
{
    Q_OBJECT
public:
    static constexpr qreal kHeaderBand = 120;
    static constexpr qreal kRefreshThreshold = 55;
    // The status bar's height: the screen's automatic top inset, by which the content rests
    // pulled down, so at rest nothing is stretched.
    static constexpr qreal kTopBarAllowance = 20;

    explicit LeafScrollView(const QRectF &frame, QWidget *parent = nullptr);
    ~LeafScrollView() override;

    ImageView *bgImageView() const { return m_bgImageView; }
    // The screen's content goes in here.
    QWidget *containerView() const { return m_containerView; }
    ImageView *refreshImgView() const { return m_refreshImgView; }
    // Frames in content coordinates (the widgets themselves sit at these minus the offset).
    QRectF bgImageFrame() const { return m_bgFrame; }
    QRectF containerFrame() const { return m_containerFrame; }
    QPointF refreshCenter() const { return m_refreshCenter; }
    // A screen whose content is taller than the view gives the container its own frame.
    void setContainerFrame(const QRectF &frame);
    // The refresh picture's turn in radians.
    qreal refreshRotation() const;

    // A band in content coordinates that moves with the content but lies over the stretching
    // background (the account screens' header with its avatar); the scroll view owns it.
    ImageView *addHeaderBand(const QRectF &frame);
    // The round, white-rimmed avatar button of such a band (48 points, centred at (76, 42.5)).
    static Button *createAvatarButton(QWidget *band);

    // Called with the view each time the spin starts.
    std::function<void(LeafScrollView *)> beginUpdatingBlock;
    bool isLoading() const { return m_loading; }
    // The spin stops after the step under way and the picture glides back to rest.
    void endUpdating();

protected:
    void layoutVisibleContent() override;

private:
    void prepare();
    void scrolled();
    void startRotate();
    void rotateRefreshImage();
    void glideRefreshBack();
    void placeViews();
    QPointF restingRefreshCenter() const;

    QPointer<ImageView> m_bgImageView;
    QPointer<QWidget> m_containerView;
    QPointer<ImageView> m_refreshImgView;
    QPointer<ImageView> m_headerBand;
    QRectF m_headerBandFrame;
    QRectF m_bgFrame;
    QRectF m_containerFrame;
    QRectF m_restContainerFrame;
    QPointF m_refreshCenter;
    qreal m_angle = 0; // degrees
    bool m_stopRotating = false;
    bool m_loading = false;
    quint64 m_animation = 0;
};
