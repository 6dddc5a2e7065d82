/*
 * Reaches one shared ShareKit through OutsideComponent, with OAuthShareKit as its second type.
 * Answers are queued on the answers object, so handlers run later from the event loop, never
 * inside the call that asked, and only while the asker lives. A successful user answer first tells
 * every live account-update subscriber.
 */
#include "ShareKit.h"

#include "OAuthShareKit.h"
#include "OutsideComponent.h"

// The answers object is the receiver of queued answers; Qt drops those still pending when it is
// destroyed along with the kit.
ShareKit::ShareKit()
    : answers(std::make_unique<QObject>())
{}

ShareKit::~ShareKit() = default;

ShareKit &ShareKit::shared()
{
    return OutsideComponent<ShareKit, OAuthShareKit>::shared();
}

void ShareKit::install(std::unique_ptr<ShareKit> kit)
{
    OutsideComponent<ShareKit, OAuthShareKit>::install(std::move(kit));
}

bool ShareKit::supportsOneKeyShare(qint64 platform) const
{
    Q_UNUSED(platform);
    return false;
}

ShareKit::AuthOptions ShareKit::authOptions(bool autoAuth, bool allowCallback, int viewStyle)
{
    return {autoAuth, allowCallback, viewStyle};
}

void ShareKit::addAccountUpdateHandler(const QObject *context, AccountHandler handler)
{
    // A null context or empty handler is ignored.
    if (context && handler)
        subscriptions.push_back({QPointer<const QObject>(context), std::move(handler)});
}

void ShareKit::raiseAccountUpdate(qint64 platform, const AccountUser &user)
{
    // Subscriptions whose context is gone are dropped before anyone is told.
    std::erase_if(subscriptions, [](const Subscription &s) { return s.context.isNull(); });
    // A copy: a handler may subscribe another one.
    const std::vector<Subscription> current = subscriptions;
    for (const Subscription &s : current) {
        if (s.context)
            s.handler(platform, user);
    }
}

void ShareKit::answer(qint64 platform, const QObject *asker, UserHandler handler, const UserResult &result)
{
    QPointer<const QObject> guard(asker);
    QMetaObject::invokeMethod(
        answers.get(),
        [this, platform, guard, handler = std::move(handler), result] {
            // Subscribers hear about the account even when the asker is gone.
            if (result.success)
                raiseAccountUpdate(platform, {result.user.nickname, result.user.sourceData});
            if (guard && handler)
                handler(result);
        },
        Qt::QueuedConnection);
}

void ShareKit::answerShare(qint64 platform, const QObject *asker, ShareHandler handler, ShareState state)
{
    QPointer<const QObject> guard(asker);
    QMetaObject::invokeMethod(
        answers.get(),
        [platform, guard, handler = std::move(handler), state] {
            if (guard && handler)
                handler(platform, state);
        },
        Qt::QueuedConnection);
}

QList<qint64> ShareKit::platformsInOrder(const std::vector<Connector> &connectors)
{
    QList<qint64> platforms;
    for (const Connector &c : connectors) {
        // Keeps each platform once, at its first place: 3, 1, 3 gives 3, 1.
        if (!platforms.contains(c.platform))
            platforms.append(c.platform);
    }
    return platforms;
}
