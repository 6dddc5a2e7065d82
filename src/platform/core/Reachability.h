#pragma once

#include <memory>

// Whether the phone can reach the internet, as the system's network information reports it.
// No traffic is sent: the answer is what the network back-end knows at the moment of the call.
// Safe to ask from any thread. The back-end loads the first time the status is asked (or at
// start()), on a thread of its own, and follows changes from then on; until it answers the
// status is Unknown. An ask from a worker thread waits up to two seconds for that first answer;
// the main thread never waits. Only the dongle's set-up asks, so a launch never loads it.
class Reachability
{
public:
    enum class Status {
        Unknown,      // no back-end can tell (treated as reachable: we do not block on a guess)
        NotReachable, // no network, or only the local network
        ReachableViaWiFi,
        ReachableViaWWAN, // mobile data
        ReachableOther,   // wired, Bluetooth or anything else that reaches the internet
    };

    // Another source of the answer than the system's; asked from any thread.
    class Provider
    {
    public:
        virtual ~Provider() = default;
        virtual Status currentStatus() const = 0;
    };
    // Answers come from the provider from now on; null goes back to the system's.
    static void install(std::shared_ptr<const Provider> provider);

    // Loads the system's back-end and follows its changes, without waiting for it. Idempotent;
    // from another thread than the main one, the start is handed to the main thread.
    static void start();

    static Status currentStatus();
    // Anything but NotReachable.
    static bool isReachable();
};
