#pragma once

#include "MovieModel.h"

#include <QMap>

// One section block of the home reply.
struct HomeMovieListModel : RemoteModel
{
    FieldValue name, name_zh;
    QList<MovieListModel> mListArray;

    HomeMovieListModel() = default;
    explicit HomeMovieListModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<HomeMovieListModel> &fields();
};

// The home's sections (the whole reply: paging keys and "list" at the top level), block
// name to its videos. A later block of the same name wins.
struct HomeMovieModel : RemoteModel
{
    QMap<QString, QList<MovieListModel>> movieTypeDict;

    HomeMovieModel() = default;
    explicit HomeMovieModel(const QJsonValue &json);
};

// One banner poster. Not a RemoteModel; a missing key gives null, not "".
struct PosterListModel
{
    FieldValue ids, title, position, bImage, sImage, videoType, videoId, webId, linkUrl, descriptions, sort;

    PosterListModel() = default;
    explicit PosterListModel(const QJsonValue &json) { fillRecord(*this, json, Paging::Skip, QJsonValue::Null); }

    static const FieldTable<PosterListModel> &fields();
};

// The banner posters (the object under "tolva"); missing paging keys give null too.
struct PosterModel : RemoteModel
{
    QList<PosterListModel> pListArray;

    PosterModel() = default;
    explicit PosterModel(const QJsonValue &json) { fillRecord(*this, json, Paging::Read, QJsonValue::Null); }

    static const FieldTable<PosterModel> &fields();
};

// The featured video of each column, from the dictionary under "list" of the static
// configuration: every key whose value is a non-empty array starting with a dictionary
// gives the video built from that first element; other keys (the paging keys among them)
// are skipped.
struct CategoryBigModel : RemoteModel
{
    QMap<QString, MovieListModel> cateDict;

    CategoryBigModel() = default;
    explicit CategoryBigModel(const QJsonValue &json);
};

// One group of recommended videos.
struct RecommendForYouListModel : RemoteModel
{
    FieldValue label;
    QList<MovieListModel> videoArray;

    RecommendForYouListModel() = default;
    explicit RecommendForYouListModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<RecommendForYouListModel> &fields();
};

// The recommended videos of every group, one group after the other.
struct RecommendForYouModel : RemoteModel
{
    QList<MovieListModel> listArray;

    RecommendForYouModel() = default;
    explicit RecommendForYouModel(const QJsonValue &json);
};

// One hot search word.
struct HotSearchListModel : RemoteModel
{
    FieldValue word, classId, videoId, imageLink;

    HotSearchListModel() = default;
    explicit HotSearchListModel(const QJsonValue &json) { fillRecord(*this, json); }

    static const FieldTable<HotSearchListModel> &fields();
};

// The hot words grouped by class: 100 M, 101 T, 102 E, 103 C, 104 D, all five always
// present. A word of any other class is dropped.
struct HotSeachModel : RemoteModel
{
    QMap<int, QList<HotSearchListModel>> hotSearchDic;

    HotSeachModel() = default;
    explicit HotSeachModel(const QJsonValue &json);
};
