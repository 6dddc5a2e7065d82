#pragma once

#include "Reachability.h"

#include <memory>

// A fixed reachability instead of the system's, for the life of the object. set() may be
// called from any thread, as the answer is read from any thread.
class FakeReachability
{
public:
    explicit FakeReachability(Reachability::Status status);
    ~FakeReachability(); // the system's answer again
    FakeReachability(const FakeReachability &) = delete;
    FakeReachability &operator=(const FakeReachability &) = delete;

    void set(Reachability::Status status);

private:
    class Fixed;
    std::shared_ptr<Fixed> m_fixed;
};
