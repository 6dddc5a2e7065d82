/*
 * Installs a provider that answers a fixed reachability status while the object lives, and removes
 * it on destruction; set() changes the answer through an atomic that any thread may read.
 */
#include "FakeReachability.h"

#include <atomic>

class FakeReachability::Fixed : public Reachability::Provider
{
public:
    explicit Fixed(Reachability::Status status)
        : status(int(status))
    {}
    Reachability::Status currentStatus() const override { return Reachability::Status(status.load()); }
    std::atomic<int> status;
};

FakeReachability::FakeReachability(Reachability::Status status)
    : m_fixed(std::make_shared<Fixed>(status))
{
    Reachability::install(m_fixed);
}

FakeReachability::~FakeReachability()
{
    Reachability::install(nullptr);
}

void FakeReachability::set(Reachability::Status status)
{
    m_fixed->status = int(status);
}
