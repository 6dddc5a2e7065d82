#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "ColumnModels.h"
#include "MovieModel.h"
#include "StartupModels.h"

// The process-wide state the areas share in memory: the service table, the tag lists,
// the column tabs and filters, the featured video of each column, the signed-in user,
// the dongle's address and the screen and player flags. It has no behaviour beyond
// creating its containers; every area reads and writes the members directly, on the
// main thread. Nothing of it is saved.
class AppManager
{
public:
    static AppManager &instance();

    // Called once at launch: empty containers and the launch values of the flags.
    void prepareData();
    void initCustomData();

    QMap<QString, QString> urlDictionary; // service name -> URL
    QStringList tagsArray;                // custom tag names, in the server's order
    QStringList tagsUrlArray;             // each tag's video-list URL, same order
    QMap<QString, QString> tagsDictionary;
    QMap<QString, QStringList> itemDictionary; // column word -> tab names
    QMap<QString, QList<FilterDetailModel>> allFilerDictionary;
    QMap<QString, MovieListModel> cateListDict; // column key -> featured video
    QStringList starNameArray;
    // The one refill of starNameArray from a detail's actor text: the pieces between "|" in
    // order, empty ones included; a text without "|" as one name unless it is empty.
    void refillStarNameArray(const QString &actor);

    QString accessToken; // null until a sign-in sets it
    std::optional<UserMessageModel> userLoginModel;
    QString ipString;

    bool isUserLogin = false;
    bool isThirdLogin = false;
    bool isScreenPortrait = false;
    bool isHandRotationLangscape = false;
    bool isHandRotationPortrait = false;
    bool isPlayVideoChange = false;
    bool isBeamoPlay = false;
    bool isMoviePlay = false;
    bool isUserComment = false;
    bool isCustomItemChange = false;
    bool isHistoryChange = false;
    bool isShake = false;

private:
    AppManager() = default;
};
