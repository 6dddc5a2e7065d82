// The tags module: the tags of songs and videos, read with TagLib.

#include "MediaTagsModule.h"
#include "PlatformModules.h"
#include "ProcessEnd.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QUrl>

#include <attachedpictureframe.h>
#include <fileref.h>
#include <flacfile.h>
#include <flacpicture.h>
#include <id3v2tag.h>
#include <mp4coverart.h>
#include <mp4file.h>
#include <mp4tag.h>
#include <mpegfile.h>
#include <opusfile.h>
#include <tag.h>
#include <vorbisfile.h>
#include <xiphcomment.h>

namespace {

QString text(const TagLib::String &value)
{
    // to8Bit(true) gives UTF-8, and trimming turns a tag of only spaces into an empty string.
    return QString::fromStdString(value.to8Bit(true)).trimmed();
}

// A file name as TagLib takes it; the bytes live as long as this.
struct LocalName
{
    explicit LocalName(const QString &path)
        : encoded(QFile::encodeName(path))
    {}
    // The pointer points into encoded, so it holds only while this object lives;
    // fileName(LocalName(path)) keeps the temporary alive until the end of the full expression
    // that opens the file.
    operator TagLib::FileName() const { return encoded.constData(); }
    QByteArray encoded;
};

TagLib::FileName fileName(const LocalName &name)
{
    return name;
}

QByteArray fromBytes(const TagLib::ByteVector &bytes)
{
    return QByteArray(bytes.data(), qsizetype(bytes.size()));
}

QByteArray firstFlacPicture(const TagLib::List<TagLib::FLAC::Picture *> &pictures)
{
    for (const TagLib::FLAC::Picture *picture : pictures) {
        // Null and empty pictures are skipped; the first one with bytes wins.
        if (picture && !picture->data().isEmpty())
            return fromBytes(picture->data());
    }
    return {};
}

QByteArray firstXiphPicture(TagLib::Ogg::XiphComment *comment)
{
    return comment ? firstFlacPicture(comment->pictureList()) : QByteArray();
}

// The bytes of the first picture the file's tags hold, undecoded.
QByteArray embeddedPicture(const QString &path)
{
    // The reader is chosen by the lowercased suffix, so Song.MP3 reads as mp3; an unknown suffix
    // yields empty bytes.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("mp3")) {
        // false skips reading audio properties, which the picture does not need.
        TagLib::MPEG::File file(fileName(LocalName(path)), false);
        if (!file.isValid() || !file.hasID3v2Tag())
            return {};
        const TagLib::ID3v2::FrameList frames = file.ID3v2Tag()->frameListMap()["APIC"];
        for (const TagLib::ID3v2::Frame *frame : frames) {
            // Frames that are not attached pictures are skipped.
            const auto *picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame *>(frame);
            if (picture && !picture->picture().isEmpty())
                return fromBytes(picture->picture());
        }
        return {};
    }
    static const QSet<QString> mp4{QStringLiteral("m4a"), QStringLiteral("mp4"), QStringLiteral("m4v"),
                                   QStringLiteral("mov")};
    if (mp4.contains(suffix)) {
        TagLib::MP4::File file(fileName(LocalName(path)), false);
        // covr is checked before item(), so a file without a cover returns early.
        if (!file.isValid() || !file.tag() || !file.tag()->contains("covr"))
            return {};
        const TagLib::MP4::CoverArtList covers = file.tag()->item("covr").toCoverArtList();
        for (const TagLib::MP4::CoverArt &cover : covers) {
            if (!cover.data().isEmpty())
                return fromBytes(cover.data());
        }
        return {};
    }
    if (suffix == QLatin1String("flac")) {
        TagLib::FLAC::File file(fileName(LocalName(path)), false);
        if (!file.isValid())
            return {};
        const QByteArray own = firstFlacPicture(file.pictureList());
        // The FLAC picture blocks come first, and the Xiph comment's pictures are the fallback.
        return own.isEmpty() ? firstXiphPicture(file.xiphComment()) : own;
    }
    if (suffix == QLatin1String("ogg")) {
        TagLib::Ogg::Vorbis::File file(fileName(LocalName(path)), false);
        return file.isValid() ? firstXiphPicture(file.tag()) : QByteArray();
    }
    if (suffix == QLatin1String("opus")) {
        TagLib::Ogg::Opus::File file(fileName(LocalName(path)), false);
        return file.isValid() ? firstXiphPicture(file.tag()) : QByteArray();
    }
    return {};
}

} // namespace

namespace {

class Module : public MediaTagsModule
{
public:
    void readTags(MediaItem &item) override
    {
        // Here audio properties are read, at Fast accuracy, for the duration.
        const TagLib::FileRef file(fileName(LocalName(item.path)), true, TagLib::AudioProperties::Fast);
        if (file.isNull())
            return;
        if (const TagLib::Tag *tag = file.tag()) {
            const QString title = text(tag->title());
            // An empty title leaves the item's earlier title in place, while the artist is
            // replaced even when empty.
            if (!title.isEmpty())
                item.title = title;
            item.artist = text(tag->artist());
        }
        if (const TagLib::AudioProperties *properties = file.audioProperties())
            item.duration = properties->lengthInMilliseconds() / 1000.0;
        // Only presence is wanted, yet the file is opened a second time and the whole picture is
        // copied.
        item.hasArtwork = !embeddedPicture(item.path).isEmpty();
    }

    QByteArray coverBytes(const QString &path) override { return embeddedPicture(path); }
};

} // namespace

extern "C" Q_DECL_EXPORT void *tolva_module_entry(int version)
{
    // Objects the module made may still use it while the program ends.
    static Immortal<Module> module;
    // A version mismatch returns null; the module is cast to MediaTagsModule before it becomes
    // void*, so a caller that casts back gets the right base address.
    return version == PlatformModuleAbi::kVersion ? static_cast<MediaTagsModule *>(&*module) : nullptr;
}
