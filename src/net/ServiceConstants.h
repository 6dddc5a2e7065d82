#pragma once

#include <QLatin1StringView>

#include <array>

// What the client and the servers it talks to must agree on. Header-only, so the client
// and the bundled sample service share one copy and cannot drift apart.
namespace ServiceConstants {

// The client key pair that opens every API query ("appKey=...&appScrect=...").
inline constexpr QLatin1StringView appKey("C1E7A05D28F4E6B0");
inline constexpr QLatin1StringView appScrect("01");

// Signed requests carry st (the local time as this text, escaped) and stKey: the lower-case
// hex MD5 of the unescaped time text followed by this constant.
inline constexpr QLatin1StringView playSigningConstant("tlv");
inline constexpr QLatin1StringView playSignatureTimeFormat("yyyy-MM-dd HH:mm:ss");

// Default port of a stand-alone sample service; the app starts its own on a free port.
inline constexpr quint16 defaultSamplePort = 8090;

// Fixed paths on the API server (everything else is looked up in the service table).
inline constexpr QLatin1StringView initPath("/api/init.json");
inline constexpr QLatin1StringView allTagPath("/api/v1/tag/alltag.json");
inline constexpr QLatin1StringView menuConfigPath("/api/v1/edit/menu/config.json");
inline constexpr QLatin1StringView tagVideoPath("/api/v1/tag/tagvideo.json");
inline constexpr QLatin1StringView posterPath("/api/v1/edit/getposter.json");
inline constexpr QLatin1StringView launcherIndexPath("/api/v1/launcher/init/index.json");
inline constexpr QLatin1StringView allWordsPath("/api/v1/video/allwords.json");
inline constexpr QLatin1StringView starProfilesPath("/api/v1/top/star/profiles.json");
inline constexpr QLatin1StringView composePathPrefix("/api/v1/compose/"); // + column word + ".json"
inline constexpr QLatin1StringView openLoginPath("/api/v1/behavior/openLogin.json");
inline constexpr QLatin1StringView modifyNickPath("/api/v1/behavior/modifyNick.json");
inline constexpr QLatin1StringView modifyPwdPath("/api/v1/behavior/modifyPwd.json");
inline constexpr QLatin1StringView modifyAvatarPath("/api/v1/behavior/modifyAvatar.json");

// The other servers' fixed paths.
inline constexpr QLatin1StringView adInfoPath("/IService/IService_getAdsInfo.do"); // ?position=bg_phone
inline constexpr QLatin1StringView playApiPath("/playerCode2.0/play/api");
inline constexpr QLatin1StringView staticConfigPath("/Launcher/Z.json");
inline constexpr QLatin1StringView storeLookupPath("/lookup"); // ?id=<storeId>
inline constexpr QLatin1StringView storeId("880012345");
inline constexpr QLatin1StringView prizePagePath("/index.php");

// A write succeeds when the reply's responseStatus.msg is this text.
inline constexpr char successMessage[] = "操作成功";

// Every service name the client looks up in the table that /api/init.json publishes.
inline constexpr std::array<QLatin1StringView, 33> serviceNames{
    QLatin1StringView("analyse.addFeedBack"),
    QLatin1StringView("behavior.addBehavioral"),
    QLatin1StringView("behavior.behavioral"),
    QLatin1StringView("behavior.delBehavioral"),
    QLatin1StringView("behavior.login"),
    QLatin1StringView("behavior.loginOut"),
    QLatin1StringView("behavior.pwdForget"),
    QLatin1StringView("behavior.register"),
    QLatin1StringView("edit.album"),
    QLatin1StringView("edit.albumInfo"),
    QLatin1StringView("edit.feature.config"),
    QLatin1StringView("edit.feature.detail"),
    QLatin1StringView("epg.channelEpg"),
    QLatin1StringView("epg.currentHotEpg"),
    QLatin1StringView("epg.hotProgram"),
    QLatin1StringView("epg.liveCate"),
    QLatin1StringView("epg.myChannelEpg"),
    QLatin1StringView("epg.watch.focus"),
    QLatin1StringView("oauth.accessToken"),
    QLatin1StringView("recmd.iti"),
    QLatin1StringView("recmd.itu.mix"),
    QLatin1StringView("recmd.people.related"),
    QLatin1StringView("top.cmmr"),
    QLatin1StringView("top.star"),
    QLatin1StringView("top.starProfile"),
    QLatin1StringView("video.addComment"),
    QLatin1StringView("video.channel"),
    QLatin1StringView("video.channel.childTech"),
    QLatin1StringView("video.column.category"),
    QLatin1StringView("video.comment"),
    QLatin1StringView("video.detail"),
    QLatin1StringView("video.drama"),
    QLatin1StringView("video.q"),
};

} // namespace ServiceConstants
