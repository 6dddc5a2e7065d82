#pragma once

#include "View.h"

#include <QColor>

#include <memory>

class RepeatingTimer;

// A small busy mark drawn in code: a thin arc of 330° that grows from empty to full in 34
// steps of 0.02 s, then spins as a whole once a second until stopped; stopping fades it out
// in 0.3 s and leaves it empty and opaque. All of its time runs on the Scheduler.
class HYCircleLoadingView : public View
{
    Q_OBJECT
public:
    explicit HYCircleLoadingView(QWidget *parent = nullptr);
    HYCircleLoadingView(const QRectF &frame, QWidget *parent = nullptr);
    ~HYCircleLoadingView() override;

    // 0 draws a line of 2 points.
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);
    // Invalid draws the system grey.
    QColor lineColor() const { return m_lineColor; }
    void setLineColor(const QColor &color);
    // The drawn part of the full arc, 0 to 1; setting it redraws.
    qreal anglePer() const { return m_anglePer; }
    void setAnglePer(qreal fraction);
    bool isAnimating() const { return m_animating; }
    // Whether the fill timer runs (the arc still grows).
    bool isFilling() const;

    void startAnimation();
    void stopAnimation();

    static inline const QString kSpinKey = QStringLiteral("keyFrameAnimation");
    static constexpr double kTickSeconds = 0.02;
    static constexpr double kFillStep = 0.03;
    static constexpr double kFadeSeconds = 0.3;
    static QColor systemGrey() { return QColor::fromRgbF(0.5, 0.5, 0.5); }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool paintsLayer() const override { return false; }

private:
    void drawPathAnimation();
    void startRotateAnimation();
    void stopRotateAnimation();

    qreal m_lineWidth = 0;
    QColor m_lineColor;
    qreal m_anglePer = 0;
    bool m_animating = false;
    std::unique_ptr<RepeatingTimer> m_timer;
    quint64 m_fade = 0;
};
