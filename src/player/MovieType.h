#pragma once

#include <QString>

// The modes of the video screen and the movie player: what plays decides which controls the
// player builds and which requests the screen sends.
namespace MovieType {
inline const QString kVod = QStringLiteral("VOD_TYPE");     // an on-demand video
inline const QString kLive = QStringLiteral("LIVE_TYPE");   // a live channel
inline const QString kNews = QStringLiteral("NEWS_TYPE");   // a news or sports clip
inline const QString kLocal = QStringLiteral("LOCAL_TYPE"); // a video file of the phone
} // namespace MovieType
