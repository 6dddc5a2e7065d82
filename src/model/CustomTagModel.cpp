/*
 * Builds the tag list from the tag reply and keeps the user's guide choice in two tag files in the
 * library folder. CustomModel appends each tag's name and a numbered URL to AppManager's parallel
 * tagsArray and tagsUrlArray, and to its tagsDictionary. allTags reads the two arrays back as
 * pairs, and saveGuideChoice splits them into chosen and other tags. read and write store each
 * list as a compact JSON array of title/urlString objects.
 */
#include "CustomTagModel.h"

#include "AppManager.h"
#include "AppPaths.h"
#include "FileUtil.h"

#include <QJsonDocument>

const FieldTable<CustomTagModel> &CustomTagModel::fields()
{
    using M = CustomTagModel;
    static const FieldTable<M> table{
        {"addtime", &M::addtime}, {"editime", &M::editime}, {"id", &M::ids},
        {"idlist", &M::idlist},   {"online", &M::online},   {"rule", &M::rule},
        {"sort", &M::sort},       {"tag", &M::tag},         {"type", &M::type},
    };
    return table;
}

const FieldTable<CustomModel> &CustomModel::fields()
{
    static const FieldTable<CustomModel> table{{"list", &CustomModel::tagsArr}};
    return table;
}

CustomModel::CustomModel(const QJsonValue &json, const QString &tagListUrl)
{
    fillRecord(*this, json, Paging::Read);
    auto &app = AppManager::instance();
    for (qsizetype i = 0; i < tagsArr.size(); ++i) {
        const QString name = RecordJson::keyText(tagsArr[i].tag);
        // The tag id is the entry's 1-based position, not its "id" field: the third tag gets
        // tagListUrl + "&tagid=3".
        const QString url = tagListUrl + QStringLiteral("&tagid=") + QString::number(i + 1);
        // The shared arrays are appended to, not reset, so building the model a second time adds
        // its tags after the first ones.
        app.tagsArray.append(name);
        app.tagsUrlArray.append(url);
        app.tagsDictionary.insert(name, url);
    }
}

namespace TagFiles {

QString chosenPath()
{
    return AppPaths::libraryFile(QStringLiteral("modelArray0.swh"));
}

QString othersPath()
{
    return AppPaths::libraryFile(QStringLiteral("modelArray1.swh"));
}

QList<TouchViewModel> read(const QString &path)
{
    QList<TouchViewModel> tags;
    const auto bytes = FileUtil::read(path);
    // An unreadable file gives the same empty list as a document that is not an array.
    if (!bytes)
        return tags;
    const QJsonDocument doc = QJsonDocument::fromJson(*bytes);
    if (!doc.isArray()) {
        qCWarning(lcModel) << "tag file not readable, taken as empty:" << path;
        return tags;
    }
    for (const auto &element : doc.array()) {
        // Elements that are not objects are skipped silently; only a document that is not an array
        // is logged.
        if (!element.isObject())
            continue;
        const QJsonObject entry = element.toObject();
        // A missing entry stays a null text, as the archived form left it unset.
        tags.append(
            {entry.value(QLatin1String("title")).toString(), entry.value(QLatin1String("urlString")).toString()});
    }
    return tags;
}

bool write(const QString &path, const QList<TouchViewModel> &tags)
{
    QJsonArray array;
    for (const TouchViewModel &tag : tags)
        array.append(QJsonObject{{QStringLiteral("title"), tag.title}, {QStringLiteral("urlString"), tag.urlString}});
    const bool ok = FileUtil::writeAtomically(path, QJsonDocument(array).toJson(QJsonDocument::Compact));
    if (!ok)
        qCWarning(lcModel) << "tag file not written:" << path;
    return ok;
}

QList<TouchViewModel> allTags()
{
    const auto &app = AppManager::instance();
    QList<TouchViewModel> tags;
    for (qsizetype i = 0; i < app.tagsArray.size(); ++i)
        tags.append({app.tagsArray[i], app.tagsUrlArray.value(i)});
    return tags;
}

void saveGuideChoice(const QStringList &chosenTitles)
{
    const QList<TouchViewModel> all = allTags();
    QList<TouchViewModel> chosen;
    // The chosen list follows the order of chosenTitles, not the order of the tag list. A title
    // that matches several tags adds each of them, and a title with no match adds nothing.
    for (const QString &title : chosenTitles) {
        for (const TouchViewModel &tag : all) {
            if (tag.title == title)
                chosen.append(tag);
        }
    }
    QList<TouchViewModel> others;
    for (const TouchViewModel &tag : all) {
        // contains compares whole tags, title and URL, so only an exact twin of a chosen tag stays
        // out of the other tags.
        if (!chosen.contains(tag))
            others.append(tag);
    }
    write(chosenPath(), chosen);
    write(othersPath(), others);
}

} // namespace TagFiles
