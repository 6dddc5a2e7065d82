#pragma once

#include "RemoteModel.h"

#include <QStringList>

// One custom tag of the tag reply.
struct CustomTagModel : RemoteModel
{
    FieldValue addtime, editime, ids, idlist, online, rule, sort, tag, type;

    CustomTagModel() = default;
    explicit CustomTagModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<CustomTagModel> &fields();
};

// The custom tags (the object under "tolva" of the tag reply). Building it appends every
// tag to AppManager's tag lists, with its video-list URL: tagListUrl (the tag-video
// address with the client key pair, built by the request layer) followed by "&tagid=" and
// the tag's 1-based position in the reply, not its id.
struct CustomModel : RemoteModel
{
    QList<CustomTagModel> tagsArr;

    CustomModel() = default;
    CustomModel(const QJsonValue &json, const QString &tagListUrl);

    static const FieldTable<CustomModel> &fields();
};

// A tag as stored on the device: its name and the address of its video list.
struct TouchViewModel
{
    QString title;
    QString urlString;

    TouchViewModel() = default;
    TouchViewModel(const QString &title, const QString &urlString)
        : title(title)
        , urlString(urlString)
    {}
    bool operator==(const TouchViewModel &) const = default;
};

// The two tag files in the Library folder: the user's chosen tags in the user's order,
// and every other tag. Each holds a JSON array of {"title", "urlString"}, written whole
// and atomically; a missing or undecodable file reads as an empty list.
namespace TagFiles {

QString chosenPath(); // modelArray0.swh
QString othersPath(); // modelArray1.swh

QList<TouchViewModel> read(const QString &path);
bool write(const QString &path, const QList<TouchViewModel> &tags);

// Every tag of AppManager's lists, in the server's order.
QList<TouchViewModel> allTags();

// Stores the first-launch choice: the chosen titles in the order chosen (every tag of
// each title), and the rest in the server's order. An empty choice stores no tag as chosen.
void saveGuideChoice(const QStringList &chosenTitles);

} // namespace TagFiles
