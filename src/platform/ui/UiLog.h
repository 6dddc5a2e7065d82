#pragma once

#include <QLoggingCategory>

// The platform UI layer's console channel: views, controllers, images and the tour.
Q_DECLARE_LOGGING_CATEGORY(lcUi)
