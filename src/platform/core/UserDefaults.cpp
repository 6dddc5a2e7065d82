#include "UserDefaults.h"

#include "AppPaths.h"
#include "ProcessEnd.h"

#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QSettings>

namespace {

std::unique_ptr<UserDefaults> &shared()
{
    static Immortal<std::unique_ptr<UserDefaults>> instance;
    return *instance;
}

// The store is read and written from worker threads too (the dongle set-up asks its page from
// one); one QSettings serves them all, one call at a time.
QRecursiveMutex &guard()
{
    static Immortal<QRecursiveMutex> mutex;
    return *mutex;
}

} // namespace

UserDefaults::UserDefaults()
{
    const QString folder = AppPaths::library() + QStringLiteral("/Preferences");
    QDir().mkpath(folder);
    settings = std::make_unique<QSettings>(folder + QStringLiteral("/defaults.ini"), QSettings::IniFormat);
}

UserDefaults::~UserDefaults() = default;

UserDefaults &UserDefaults::standard()
{
    QMutexLocker lock(&guard());
    if (!shared()) {
        shared().reset(new UserDefaults);
        // Written and closed last while the program ends, after whatever stores a value as it goes.
        ProcessEnd::atEnd(ProcessEnd::Stage::Settings, &UserDefaults::reset);
    }
    return *shared();
}

void UserDefaults::reset()
{
    QMutexLocker lock(&guard());
    shared().reset();
}

bool UserDefaults::boolForKey(const QString &key) const
{
    QMutexLocker lock(&guard());
    const QVariant v = settings->value(key);
    if (!v.isValid())
        return false;
    if (v.typeId() == QMetaType::QString) {
        // Ini files give every value back as text.
        const QString s = v.toString().trimmed().toLower();
        return s == QLatin1String("true") || s == QLatin1String("yes") || s.toInt() != 0;
    }
    return v.toBool();
}

QString UserDefaults::stringForKey(const QString &key) const
{
    QMutexLocker lock(&guard());
    return settings->value(key).toString();
}

QVariant UserDefaults::objectForKey(const QString &key) const
{
    QMutexLocker lock(&guard());
    return settings->value(key);
}

bool UserDefaults::contains(const QString &key) const
{
    QMutexLocker lock(&guard());
    return settings->contains(key);
}

void UserDefaults::setBool(const QString &key, bool value)
{
    QMutexLocker lock(&guard());
    settings->setValue(key, value);
}

void UserDefaults::setObject(const QString &key, const QVariant &value)
{
    QMutexLocker lock(&guard());
    if (!value.isValid()) {
        settings->remove(key);
        return;
    }
    settings->setValue(key, value);
}

void UserDefaults::removeObjectForKey(const QString &key)
{
    QMutexLocker lock(&guard());
    settings->remove(key);
}

void UserDefaults::synchronize()
{
    QMutexLocker lock(&guard());
    settings->sync();
}
