#pragma once

#include "CustomViewController.h"
#include "LocalMediaLibrary.h"

// The music player for the phone's own songs. For now a titled screen that keeps the song it
// was opened for and the list it belongs to.
class NimboMusicViewController : public CustomViewController
{
    Q_OBJECT
public:
    explicit NimboMusicViewController(const QString &contentUrl, QObject *parent = nullptr);
    void viewDidLoad() override;

    QString contentUrl() const { return m_contentUrl; }
    int currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(int index) { m_currentIndex = index; }
    const QList<MediaItem> &urlArray() const { return m_urlArray; }
    void setUrlArray(const QList<MediaItem> &songs) { m_urlArray = songs; }

private:
    QString m_contentUrl;
    int m_currentIndex = 0;
    QList<MediaItem> m_urlArray;
};
