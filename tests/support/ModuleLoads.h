#pragma once

#include "VideoModules.h"

#include <QHash>
#include <QObject>
#include <QStringList>

// Keeps the loads each module page of the video screen is asked for, oldest first, while it
// lives (one at a time).
class ModuleLoads
{
public:
    ModuleLoads()
    {
        VideoModulePage::setLoadObserver([this](VideoModulePage *page, const QString &load) {
            if (!m_loads.contains(page))
                QObject::connect(page, &QObject::destroyed, &m_guard, [this, page] { m_loads.remove(page); });
            m_loads[page].append(load);
        });
    }
    ~ModuleLoads() { VideoModulePage::setLoadObserver({}); }
    ModuleLoads(const ModuleLoads &) = delete;
    ModuleLoads &operator=(const ModuleLoads &) = delete;

    QStringList of(const VideoModulePage *page) const { return m_loads.value(page); }

private:
    QObject m_guard; // ends the forgetting of destroyed pages with this keeper
    QHash<const VideoModulePage *, QStringList> m_loads;
};
