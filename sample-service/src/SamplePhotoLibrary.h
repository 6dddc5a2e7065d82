#pragma once

#include <QString>

// A small photo library of the sample world, for the tour and for trying the local media screens:
// loose photos and a video (the library's "Camera Roll") and one album folder. The photos are
// the service's own generated pictures, the video a copy of one of its generated clips.
namespace SamplePhotoLibrary {

// Writes the library into the folder (made when missing); the video only when the media root
// holds the clips. With a media root the pictures are made there once ("photos-1"; a change to
// how they are drawn bumps the name) and copied from then on. False when a file cannot be written.
bool write(const QString &folder, const QString &mediaRoot);

// Songs of a few seconds with their tags (two with a cover, one without any tag), made with
// ffmpeg, into the Music folder, and the service's clips into the Videos folder. With a media
// root the songs are made there once and copied from then on. False when a file cannot be made.
bool writeMusicAndVideos(const QString &music, const QString &videos, const QString &mediaRoot);

} // namespace SamplePhotoLibrary
