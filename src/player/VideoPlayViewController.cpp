#include "VideoPlayViewController.h"

VideoPlayViewController::VideoPlayViewController(const QString &movieType, QObject *parent)
    : CustomViewController(parent)
    , movieType(movieType)
{}

std::unique_ptr<VideoPlayViewController> VideoPlayViewController::initWithMovieType(const QString &movieType)
{
    return std::make_unique<VideoPlayViewController>(movieType);
}

void VideoPlayViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    setNaviBarTitle(playVideoName);
}
