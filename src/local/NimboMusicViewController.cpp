#include "NimboMusicViewController.h"

NimboMusicViewController::NimboMusicViewController(const QString &contentUrl, QObject *parent)
    : CustomViewController(parent)
    , m_contentUrl(contentUrl)
{}

void NimboMusicViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    const MediaItem song = m_urlArray.value(m_currentIndex);
    setNaviBarTitle(song.title.isEmpty() ? QStringLiteral("音乐") : song.title);
}
