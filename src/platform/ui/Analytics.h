#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

// The usage-analytics component: started once with the app's key, a report policy and a
// channel, then told the app's version; screens mark page views.
class Analytics
{
public:
    virtual ~Analytics() = default;

    virtual void startWithAppkey(const QString &appKey, int reportPolicy, const QString &channelId) = 0;
    virtual void setLogEnabled(bool enabled) = 0;
    virtual void setAppVersion(const QString &version) = 0;
    virtual void beginLogPageView(const QString &page) = 0;
    virtual void endLogPageView(const QString &page) = 0;

    // The installed component (a RecordingAnalytics until another is installed).
    static Analytics &shared();
    static void install(std::unique_ptr<Analytics> analytics);
};

// Keeps what the app passed and appends each event as one JSON line to
// Caches/analytics.jsonl. The app key stays in memory: it never reaches the file or the console.
class RecordingAnalytics : public Analytics
{
public:
    void startWithAppkey(const QString &appKey, int reportPolicy, const QString &channelId) override;
    void setLogEnabled(bool enabled) override;
    void setAppVersion(const QString &version) override;
    void beginLogPageView(const QString &page) override;
    void endLogPageView(const QString &page) override;

    static QString eventFilePath();
    // The events of the file, oldest first (lines that are not JSON objects are skipped).
    static QList<QJsonObject> readEvents();

    QString appKey;
    int reportPolicy = -1;
    QString channelId;
    bool started = false;
    bool logEnabled = false;
    QString appVersion;

private:
    void append(QJsonObject event);
};
