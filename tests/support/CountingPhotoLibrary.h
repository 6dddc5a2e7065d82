#pragma once

#include "AppPaths.h"
#include "PhotoLibrary.h"

#include <QStringList>

#include <QPointer>
#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

// The Pictures folder's library with a record of what the screens asked for and how many
// answers have come back (tests wait for those, and count the pictures a screen loads).
class CountingPhotoLibrary : public PhotoLibrary
{
public:
    struct Counts
    {
        QStringList thumbnailRequests, fullScreenRequests;
        int thumbnailsAnswered = 0;
        int fullScreenAnswered = 0;
        // While set, full-screen pictures are kept back until releaseFullScreen().
        bool holdFullScreen = false;
        std::vector<std::function<void()>> heldFullScreen;
    };
    // Shared with the answers in flight, which may come after the library has gone.
    std::shared_ptr<Counts> counts = std::make_shared<Counts>();

    void enumerateAlbums(const QObject *context, std::function<void(const QList<PhotoAlbum> &)> albums,
                         std::function<void(const PhotoLibraryError &)> failure) override
    {
        folder.enumerateAlbums(context, std::move(albums), std::move(failure));
    }
    void enumerateAssets(const PhotoAlbum &album, const QObject *context,
                         std::function<void(const QList<PhotoAsset> &)> assets) override
    {
        folder.enumerateAssets(album, context, std::move(assets));
    }
    void posterImage(const PhotoAlbum &album, const QObject *context,
                     std::function<void(const PhotoImage &)> poster) override
    {
        folder.posterImage(album, context, std::move(poster));
    }
    void assetForUrl(const QString &url, const QObject *context,
                     std::function<void(const std::optional<PhotoAsset> &, const QString &)> asset) override
    {
        folder.assetForUrl(url, context, std::move(asset));
    }
    void thumbnail(const QString &url, const QObject *context, std::function<void(const PhotoImage &)> image) override
    {
        counts->thumbnailRequests.append(url);
        folder.thumbnail(url, context, [counts = counts, image = std::move(image)](const PhotoImage &picture) {
            ++counts->thumbnailsAnswered;
            image(picture);
        });
    }
    void fullScreenImage(const QString &url, const QObject *context,
                         std::function<void(const PhotoImage &)> image) override
    {
        counts->fullScreenRequests.append(url);
        folder.fullScreenImage(url, context,
                               [counts = counts, guard = QPointer<const QObject>(context),
                                image = std::move(image)](const PhotoImage &picture) {
                                   ++counts->fullScreenAnswered;
                                   if (!counts->holdFullScreen) {
                                       image(picture);
                                       return;
                                   }
                                   counts->heldFullScreen.push_back([guard, image, picture] {
                                       if (guard)
                                           image(picture);
                                   });
                               });
    }
    void duration(const QString &url, const QObject *context,
                  std::function<void(double, const QString &)> seconds) override
    {
        folder.duration(url, context, std::move(seconds));
    }

    // Hands over the pictures kept back, to receivers that still exist, and holds no more.
    void releaseFullScreen()
    {
        counts->holdFullScreen = false;
        for (const auto &deliver : std::exchange(counts->heldFullScreen, {}))
            deliver();
    }

private:
    FolderPhotoLibrary folder;
};

// A Pictures folder of its own (a fresh temporary folder), read through a CountingPhotoLibrary
// that is the app's library for as long as this lives.
class CountingPictures
{
public:
    CountingPictures()
    {
        if (m_folder.isValid())
            AppPaths::setPictures(m_folder.path());
        auto made = std::make_unique<CountingPhotoLibrary>();
        library = made.get();
        PhotoLibrary::install(std::move(made));
    }
    ~CountingPictures()
    {
        PhotoLibrary::install(nullptr);
        AppPaths::setPictures({});
    }
    CountingPictures(const CountingPictures &) = delete;
    CountingPictures &operator=(const CountingPictures &) = delete;

    bool isValid() const { return m_folder.isValid(); }
    QString path() const { return m_folder.path(); }

    CountingPhotoLibrary *library = nullptr;

private:
    QTemporaryDir m_folder;
};
