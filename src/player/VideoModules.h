#pragma once

#include "ViewController.h"

#include <QPointer>
#include <QString>
#include <QStringList>

// The modules under the video screen's player. Each is built by its own piece of work; until
// then it is a titled page that keeps what it was given and records each load it is asked
// for as "operation arg, arg, …", so the screen's side can be exercised on its own.
class VideoModulePage : public ViewController
{
    Q_OBJECT
public:
    VideoModulePage(const QString &name, qreal height, QObject *parent = nullptr);

    qreal pageHeight() const { return m_height; }
    // The screen that gets the module's reports.
    QObject *moduleDelegate() const { return m_delegate; }
    // Every load asked for, oldest first.
    QStringList loads;

    void viewDidLoad() override;

protected:
    void setModuleDelegate(QObject *delegate) { m_delegate = delegate; }
    void record(const QString &operation, const QStringList &args);

private:
    qreal m_height;
    QPointer<QObject> m_delegate;
};

// DetailsAndCommentsViewController (details and comments) lives in DetailsAndCommentsViewController.h.
// SeriesViewController (the episodes module) lives in SeriesViewController.h.

// RelatedRecommendViewController and StarInfoViewController (the related-videos and celebrity
// modules) live in their own headers.
