#pragma once

#include <optional>

// Whether the phone can reach the internet, as the system's network information reports it.
// No traffic is sent: the answer is what the network back-end knows at the moment of the call.
// Safe to ask from any thread; start() must run once on the main thread to follow changes.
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

    // Loads the system's back-end and follows its changes. Main thread only; idempotent.
    static void start();

    static Status currentStatus();
    // Anything but NotReachable.
    static bool isReachable();

    // Tests set a fixed answer instead of the system's; nullopt goes back to the system.
    static void setFakeStatus(std::optional<Status> status);
};

// Sets a fixed reachability for the life of a test scope.
class FakeReachability
{
public:
    explicit FakeReachability(Reachability::Status status) { Reachability::setFakeStatus(status); }
    ~FakeReachability() { Reachability::setFakeStatus(std::nullopt); }
    FakeReachability(const FakeReachability &) = delete;
    FakeReachability &operator=(const FakeReachability &) = delete;
    void set(Reachability::Status status) { Reachability::setFakeStatus(status); }
};
