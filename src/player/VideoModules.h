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

class RelatedRecommendViewController : public VideoModulePage
{
    Q_OBJECT
public:
    explicit RelatedRecommendViewController(qreal height, QObject *parent = nullptr);
    void setRelatedRecommendDelegate(QObject *delegate) { setModuleDelegate(delegate); }
    void requestRelatedRecommendWithType(const QString &type, const QString &videoId, const QString &identity);
};

class StarInfoViewController : public VideoModulePage
{
    Q_OBJECT
public:
    // initWithHeight:withType: (the screen's mode)
    StarInfoViewController(qreal height, const QString &movieType, QObject *parent = nullptr);
    QString movieType() const { return m_movieType; }
    void setMovieStarInfoDelegate(QObject *delegate) { setModuleDelegate(delegate); }
    void setVideoType(const QString &type);
    void requestStarInfoWithName(const QString &names, const QString &identity);

private:
    QString m_movieType;
};
