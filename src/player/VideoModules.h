#pragma once

#include "ViewController.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

// What the modules under the video screen's player share: a titled page of a given height,
// the screen that gets its reports, and each load it is asked for told as
// "operation arg, arg, …" to an observer, if one is set (the app sets none).
class VideoModulePage : public ViewController
{
    Q_OBJECT
public:
    VideoModulePage(const QString &name, qreal height, QObject *parent = nullptr);

    qreal pageHeight() const { return m_height; }
    // The screen that gets the module's reports.
    QObject *moduleDelegate() const { return m_delegate; }

    using LoadObserver = std::function<void(VideoModulePage *page, const QString &load)>;
    // One observer for every page; an empty one stops the telling.
    static void setLoadObserver(LoadObserver observer);

    void viewDidLoad() override;

protected:
    void setModuleDelegate(QObject *delegate) { m_delegate = delegate; }
    // Tells the observer of a load the page was asked for.
    void record(const QString &operation, const QStringList &args);

private:
    qreal m_height;
    QPointer<QObject> m_delegate;
};

// DetailsAndCommentsViewController (details and comments) lives in DetailsAndCommentsViewController.h.
// SeriesViewController (the episodes module) lives in SeriesViewController.h.

// RelatedRecommendViewController and StarInfoViewController (the related-videos and celebrity
// modules) live in their own headers.
