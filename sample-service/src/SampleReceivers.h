#pragma once

#include "Bonjour.h"
#include "SimulatedDongle.h"
#include "SimulatedReceiver.h"

#include <memory>
#include <vector>

// The AirPlay receivers of the sample world, for the app on the embedded sample service: a
// television and the dongle, each a SimulatedReceiver on 127.0.0.1, and a Bonjour back-end
// that lists exactly these (nothing is advertised on the network). The dongle's remote-control
// side is a SimulatedDongle on 127.0.0.1 too: a video pushed to the dongle's receiver starts
// it. Main thread.
class SampleReceivers
{
public:
    static inline const QString kServiceType = QStringLiteral("_airplay._tcp");

    SampleReceivers();
    ~SampleReceivers();
    SampleReceivers(const SampleReceivers &) = delete;
    SampleReceivers &operator=(const SampleReceivers &) = delete;

    // Returns false when a receiver cannot listen.
    bool start();
    const std::vector<std::unique_ptr<SimulatedReceiver>> &receivers() const { return all; }
    SimulatedDongle &dongle() const { return *remote; }
    // Browses of kServiceType find the receivers in one batch; each resolves to its host name,
    // its port and 127.0.0.1. The back-end may outlive this object: it then finds nothing.
    std::shared_ptr<BonjourBrowser::Backend> bonjour() const;

private:
    class Directory;
    std::vector<std::unique_ptr<SimulatedReceiver>> all;
    std::unique_ptr<SimulatedDongle> remote;
    std::shared_ptr<Directory> directory;
};
