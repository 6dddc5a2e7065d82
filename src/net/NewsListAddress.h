#pragma once

#include <QString>

// The news list of a column ("information", "joy", "sports"): a fixed path of the API server
// (RemoteServerManager::apiServer()), not a service of the table. The news screens and the
// video screen's news mode both ask it here.
QString composeListUrl(const QString &column);
