#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

// The user-default store: small values by key, kept in Library/Preferences/defaults.ini
// under the app's root. An absent boolean reads as false, an absent text as "".
class UserDefaults
{
public:
    static UserDefaults &standard();

    bool boolForKey(const QString &key) const;
    QString stringForKey(const QString &key) const;
    QVariant objectForKey(const QString &key) const; // invalid when absent
    bool contains(const QString &key) const;

    void setBool(const QString &key, bool value);
    void setObject(const QString &key, const QVariant &value);
    void removeObjectForKey(const QString &key);
    void synchronize();

    // Drops the cached store so that the next call reads the file under the current root
    // (tests that change the root use this).
    static void reset();

private:
    UserDefaults();
    ~UserDefaults();
    friend struct std::default_delete<UserDefaults>;
    std::unique_ptr<QSettings> settings;
};
