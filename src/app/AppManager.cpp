/*
 * Creates the one shared AppManager on first use and resets its launch state: prepareData empties
 * every container, clears the tag lists through initCustomData and puts the flags back to their
 * launch values.
 */
#include "AppManager.h"

#include <mutex>

AppManager &AppManager::instance()
{
    static std::mutex lock;
    static AppManager *shared = nullptr;
    // The mutex makes sure that two first calls from different threads create only one instance.
    std::lock_guard guard(lock);
    if (!shared)
        shared = new AppManager; // never released: it lives as long as the process
    return *shared;
}

void AppManager::prepareData()
{
    urlDictionary.clear();
    itemDictionary.clear();
    allFilerDictionary.clear();
    // initCustomData also runs on its own, so that the tag lists can be emptied without touching
    // the rest.
    initCustomData();
    isUserLogin = false;
    isScreenPortrait = true;
    isHandRotationLangscape = false;
    isHandRotationPortrait = false;
    isPlayVideoChange = false;
    isShake = false;
    isThirdLogin = false;
    isBeamoPlay = false;
    isCustomItemChange = false;
    isHistoryChange = false;
    isUserComment = false;
    cateListDict.clear();
    starNameArray.clear();
}

void AppManager::initCustomData()
{
    tagsArray.clear();
    tagsUrlArray.clear();
    tagsDictionary.clear();
}
