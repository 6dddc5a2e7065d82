// Time until the local media browser's lists are complete: from the screen's push to the last
// song, photo and album in its lists, for a library of 1,000 tagged songs (each its own title
// and artist) and 200 photos in two albums, read from folders written once per run.
#include "AppPaths.h"
#include "BenchSupport.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "LocalMediaLibrary.h"
#include "LocalMediaViewController.h"
#include "MediaFixtures.h"
#include "PhotoFixtures.h"
#include "PhotoLibrary.h"
#include "Window.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <id3v2tag.h>
#include <mpegfile.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// These counts are what complete() waits for; the photos are split into two albums of 100.
constexpr int kSongs = 1000;
constexpr int kPhotos = 200;

// Kept in a static, so the temporary folder and its files last for the whole process; ready
// becomes true only after every file was written.
struct Library
{
    QTemporaryDir root;
    bool ready = false;
};

// One song made with ffmpeg, copied with a new tag each time (TagLib rewrites the ID3v2 frame).
Library &library()
{
    // The tried flag makes the writing happen at most once: std::exchange returns the old value,
    // so later calls, even after a failure, return the same library without retrying.
    static Library made;
    static bool tried = false;
    if (std::exchange(tried, true))
        return made;
    const QDir root(made.root.path());
    const QString seed = root.filePath(QStringLiteral("seed.mp3"));
    // If the seed song cannot be made, ready stays false and the benchmark skips.
    if (!MediaFixtures::writeSong(seed, {QStringLiteral("seed"), QStringLiteral("seed"), QColor(), 1}))
        return made;
    for (int i = 0; i < kSongs; ++i) {
        // Songs go 100 to a folder with a four-digit number: i = 123 gives Music/1/song-0123.mp3,
        // so ten folders in all.
        const QString path =
            root.filePath(QStringLiteral("Music/%1/song-%2.mp3").arg(i / 100).arg(i, 4, 10, QChar(u'0')));
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!QFile::copy(seed, path))
            return made;
        TagLib::MPEG::File file(QFile::encodeName(path).constData());
        TagLib::ID3v2::Tag *tag = file.ID3v2Tag(true);
        // Titles count down from 1000 (i = 0 gets 1000), the reverse of the file names; artists
        // repeat every 37 songs.
        tag->setTitle(
            TagLib::String(QStringLiteral("样例歌曲 %1").arg(kSongs - i).toStdString(), TagLib::String::UTF8));
        tag->setArtist(TagLib::String(QStringLiteral("乐队 %1").arg(i % 37).toStdString(), TagLib::String::UTF8));
        if (!file.save())
            return made;
    }
    // Each album must report exactly 100 written photos, or the library is left not ready.
    if (PhotoFixtures::writeAlbum(root.filePath(QStringLiteral("Pictures")), kPhotos / 2).size() != kPhotos / 2 ||
        PhotoFixtures::writeAlbum(root.filePath(QStringLiteral("Pictures/旅行")), kPhotos / 2).size() != kPhotos / 2)
        return made;
    // The videos folder exists but stays empty.
    QDir().mkpath(root.filePath(QStringLiteral("Videos")));
    made.ready = true;
    return made;
}

// Sums the photos over every group in the screen's photo array.
qsizetype photosListed(const LocalMediaViewController &screen)
{
    qsizetype n = 0;
    for (const PhotoUrlList &list : screen.photoArray())
        n += list->size();
    return n;
}

// Both libraries must be idle and every count exact; a list longer than expected also counts as
// not complete.
bool complete(const LocalMediaViewController &screen)
{
    return PhotoLibrary::shared().pendingCount() == 0 && LocalMediaLibrary::shared().pendingCount() == 0 &&
           screen.musicArray().size() == kSongs && screen.groupArray().size() == 2 && photosListed(screen) == kPhotos;
}

void BM_LocalMediaListsComplete(benchmark::State &state)
{
    Library &made = library();
    if (!made.ready) {
        state.SkipWithError("the library could not be written (ffmpeg missing?)");
        return;
    }
    const QDir root(made.root.path());
    // The folders are set once, before the loop installs each round's libraries.
    AppPaths::setPictures(root.filePath(QStringLiteral("Pictures")));
    AppPaths::setMusic(root.filePath(QStringLiteral("Music")));
    AppPaths::setVideos(root.filePath(QStringLiteral("Videos")));
    // A new library each round: nothing is remembered from the round before.
    std::vector<double> times;
    for (auto _ : state) {
        // Installing replaces the shared instances, so each round's screen scans the folders from
        // nothing.
        PhotoLibrary::install(std::make_unique<FolderPhotoLibrary>());
        LocalMediaLibrary::install(std::make_unique<FolderMediaLibrary>());
        Window window;
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.setRootViewController(
            std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>()));
        window.show();
        auto *nav = qobject_cast<NavigationController *>(window.rootViewController());
        QElapsedTimer timer;
        timer.start();
        auto owned = std::make_unique<LocalMediaViewController>();
        LocalMediaViewController *screen = owned.get();
        nav->pushViewController(std::move(owned), false);
        // Polled in 5 ms slices, with a cap of two minutes.
        while (!complete(*screen) && timer.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double ms = timer.nsecsElapsed() / 1e6;
        // An incomplete round ends the loop; the times of earlier rounds are still summarised
        // below.
        if (!complete(*screen)) {
            state.SkipWithError("the lists were not complete within two minutes");
            break;
        }
        times.push_back(ms);
        state.SetIterationTime(ms / 1000);
    }
    // The shared libraries are uninstalled so none outlives this benchmark.
    PhotoLibrary::install(nullptr);
    LocalMediaLibrary::install(nullptr);
    std::sort(times.begin(), times.end());
    // The middle sorted time: with 5 rounds the third; with an even count the upper of the two
    // middle ones.
    state.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2];
    state.counters["songs"] = kSongs;
    state.counters["photos"] = kPhotos;
}
BENCHMARK(BM_LocalMediaListsComplete)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // The widget benchmark main sets the platform, makes the application object and runs the
    // registered benchmark.
    return runWidgetBenchmarks(argc, argv);
}
