#include "UserDefaults.h"

#include "AppPaths.h"

#include <QDir>
#include <QSettings>

namespace {

std::unique_ptr<UserDefaults> &shared()
{
    static std::unique_ptr<UserDefaults> instance;
    return instance;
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
    if (!shared())
        shared().reset(new UserDefaults);
    return *shared();
}

void UserDefaults::reset()
{
    shared().reset();
}

bool UserDefaults::boolForKey(const QString &key) const
{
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
    return settings->value(key).toString();
}

QVariant UserDefaults::objectForKey(const QString &key) const
{
    return settings->value(key);
}

bool UserDefaults::contains(const QString &key) const
{
    return settings->contains(key);
}

void UserDefaults::setBool(const QString &key, bool value)
{
    settings->setValue(key, value);
}

void UserDefaults::setObject(const QString &key, const QVariant &value)
{
    if (!value.isValid()) {
        settings->remove(key);
        return;
    }
    settings->setValue(key, value);
}

void UserDefaults::removeObjectForKey(const QString &key)
{
    settings->remove(key);
}

void UserDefaults::synchronize()
{
    settings->sync();
}
