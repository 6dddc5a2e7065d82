// A reply of the API server as the screens read it: the request layer's JSON check, then the
// object under the envelope key given to CommonMethod::validateResult, then one record family
// (the first input byte picks it; the rest is the body).
#include "FuzzSupport.h"

#include "BaseUrlModel.h"
#include "ColumnModels.h"
#include "CommonMethod.h"
#include "CustomTagModel.h"
#include "HomeModels.h"
#include "HttpClient.h"
#include "LiveModels.h"
#include "MovieModel.h"
#include "PlayModels.h"
#include "SocialModels.h"
#include "StartupModels.h"
#include "TopicModels.h"

#include <QJsonObject>

#include <functional>
#include <iterator>

namespace {

// The order is the seeds' first byte (fuzz/make-seeds names the families in this order): new
// families go at the end.
struct Family
{
    const char *envelopeKey; // null: the whole reply
    std::function<void(const QJsonValue &)> read;
};

template<class R>
Family family(const char *key)
{
    return {key, [](const QJsonValue &v) { R record(v); }};
}

const Family kFamilies[] = {
    family<BaseUrlModel>("tolva"),
    family<SubItemModel>("tolva"),
    family<FilterModel>("tolva"),
    family<TopModel>("tolva"),
    {"tolva", [](const QJsonValue &v) { CustomModel tags(v, QStringLiteral("http://127.0.0.1/tag?k=1")); }},
    family<HomeMovieModel>("tolva"),
    family<PosterModel>("tolva"),
    family<CategoryBigModel>("tolva"),
    family<RecommendForYouModel>("tolva"),
    family<HotSeachModel>("tolva"),
    family<ChannelEpgModel>("tolva"),
    family<ChannelModel>("tolva"),
    family<ChannelHistoryModel>("tolva"),
    family<LivePlayModel>("tolva"),
    family<LiveDetailModel>("tolva"),
    family<VideoModel>("tolva"),
    family<RecomendModel>("tolva"),
    family<MovieModel>("tolva"),
    family<SeriesModel>("tolva"),
    family<MoviePlayUrlModel>("tolva"),
    family<UserCommentModel>("tolva"),
    family<ResponseModel>("responseStatus"),
    family<InitModuleModel>("tolva"),
    family<UserMessageModel>("user"),
    family<VOauthModel>("VOauth"),
    family<SpecialModel>("tolva"),
    family<SpecialCategoryModel>("tolva"),
    family<StarDetailModel>("tolva"),
    family<InformationModel>("tolva"),
    family<SportsTagModel>("tolva"),
    family<QQLoginInfoModel>(nullptr),
    family<SinaLoginInfoModel>(nullptr),
    family<MovieListModel>("tolva"),
    family<StarListModel>("tolva"),
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    if (size == 0)
        return 0;
    const Family &f = kFamilies[data[0] % std::size(kFamilies)];
    HttpRequest request;
    request.expectJson();
    HttpResult result;
    result.error = HttpResult::Error::None;
    result.status = 200;
    result.contentType = "application/json";
    result.body = Fuzz::bytes(data + 1, size - 1);
    HttpBody::decodeJson(request, result);
    if (!result.ok())
        return 0;
    f.read(f.envelopeKey ? CommonMethod::validateResult(result.json, QString::fromLatin1(f.envelopeKey)) : result.json);
    return 0;
}
