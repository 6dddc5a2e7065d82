/*
 * Builds the field tables for the two social login records and keeps the social account cache as a
 * binary property list in the app's tmp folder. Each table is a function-local static, built once
 * on first use and shared by every record of its type. updateAccount reads the whole stored list,
 * changes or appends one account, then writes the whole list back.
 */
#include "SocialModels.h"

#include "AppPaths.h"
#include "Plist.h"

// fillRecord walks this table in this order; each JSON key fills the member of the same name, and
// a key absent from the dictionary leaves "" in its member.
const FieldTable<QQLoginInfoModel> &QQLoginInfoModel::fields()
{
    using M = QQLoginInfoModel;
    static const FieldTable<M> table{
        {"city", &M::city},
        {"figureurl", &M::figureurl},
        {"figureurl_qq_1", &M::figureurl_qq_1},
        {"figureurl_qq_2", &M::figureurl_qq_2},
        {"gender", &M::gender},
        {"is_lost", &M::is_lost},
        {"nickname", &M::nickname},
    };
    return table;
}

const FieldTable<SinaLoginInfoModel> &SinaLoginInfoModel::fields()
{
    using M = SinaLoginInfoModel;
    static const FieldTable<M> table{
        {"avatar_hd", &M::avatar_hd}, {"avatar_large", &M::avatar_large},
        {"city", &M::city},           {"created_at", &M::created_at},
        {"gender", &M::gender},       {"idstr", &M::idstr},
        {"name", &M::name},
    };
    return table;
}

namespace AuthListCache {

QString path()
{
    return AppPaths::tmpFile(QStringLiteral("authListCache.plist"));
}

QVariantList read()
{
    bool ok = false;
    // A missing file, a parse failure and a root that is not an array all give an empty list, so
    // updateAccount then starts a fresh list.
    const QVariant root = Plist::readFile(path(), &ok);
    if (!ok || root.typeId() != QMetaType::QVariantList)
        return {};
    return root.toList();
}

bool write(const QVariantList &accounts)
{
    // A failed write only logs; the caller gets false and the file keeps whatever it held before.
    const bool ok = Plist::writeFile(path(), accounts, Plist::Format::Binary);
    if (!ok)
        qCWarning(lcModel) << "social account cache not written";
    return ok;
}

QString platformTitle(qint64 type)
{
    // Only the two types of the Platform enum have their own name; any other number, 0 included,
    // gets the fallback text.
    switch (type) {
    case SinaWeibo:
        return QStringLiteral("新浪微博");
    case QZone:
        return QStringLiteral("QQ空间");
    default:
        return QStringLiteral("未知");
    }
}

void updateAccount(qint64 type, const QString &nickname)
{
    QVariantList accounts = read();
    // An account without a nickname is stored with the empty text, never left out.
    const QString username = nickname.isNull() ? QStringLiteral("") : nickname;
    bool found = false;
    // Entries that are not dictionaries, lack "type", or whose type does not convert to a whole
    // number are skipped and kept as they are; only the first match is changed, so a later entry
    // of the same type keeps its old username.
    for (QVariant &element : accounts) {
        QVariantMap account = element.toMap();
        if (element.typeId() != QMetaType::QVariantMap || !account.contains(QStringLiteral("type")))
            continue;
        bool isNumber = false;
        const qint64 stored = account.value(QStringLiteral("type")).toLongLong(&isNumber);
        if (!isNumber || stored != type)
            continue;
        account.insert(QStringLiteral("username"), username);
        element = account;
        found = true;
        break;
    }
    // Example: updating type 6 when the list holds only a type-1 entry appends {title: the type-6
    // name, type: 6, username}, leaving two entries.
    if (!found) {
        accounts.append(QVariantMap{{QStringLiteral("title"), platformTitle(type)},
                                    {QStringLiteral("type"), type},
                                    {QStringLiteral("username"), username}});
    }
    write(accounts);
}

} // namespace AuthListCache
