// The stores the app reads back from its own folders, whose bytes may have been damaged on
// disk: the first input byte picks the store, the rest is the file. Tag files, the play
// positions, the histories (in the user-defaults file) and the social account cache, each
// read through the app's own reader.
#include "FuzzSupport.h"

#include "AppPaths.h"
#include "CustomTagModel.h"
#include "SocialModels.h"
#include "ToolUtil.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFileInfo>

#include <iterator>

namespace {

QString defaultsPath()
{
    // Where UserDefaults keeps its file under the app root.
    return AppPaths::library() + QStringLiteral("/Preferences/defaults.ini");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::setUp();
    if (size == 0)
        return 0;
    const QByteArray file = Fuzz::bytes(data + 1, size - 1);
    switch (data[0] % 4) {
    case 0:
        Fuzz::writeFile(TagFiles::chosenPath(), file);
        TagFiles::read(TagFiles::chosenPath());
        break;
    case 1:
        Fuzz::writeFile(ToolUtil::firstUrlPath(), file);
        Fuzz::writeFile(ToolUtil::secondUrlPath(), QByteArray());
        ToolUtil::readUrl(QStringLiteral("http://127.0.0.1/a.m3u8"));
        ToolUtil::writeUrl(QStringLiteral("http://127.0.0.1/b.m3u8"), 42);
        break;
    case 2: {
        QDir().mkpath(QFileInfo(defaultsPath()).path());
        Fuzz::writeFile(defaultsPath(), file);
        UserDefaults::reset();
        ToolUtil::readSearchHistoryPlist();
        ToolUtil::readTVHistoryPlist();
        ToolUtil::writeSearchHistoryPlist(QStringLiteral("词"));
        break;
    }
    case 3:
        Fuzz::writeFile(AuthListCache::path(), file);
        AuthListCache::read();
        AuthListCache::updateAccount(AuthListCache::QZone, QStringLiteral("nick"));
        break;
    }
    return 0;
}
