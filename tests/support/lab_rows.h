#pragma once

// CIELAB colours as a column of QTest's data rows.

#include <QMetaType>

#include "appearance/lab.h"

Q_DECLARE_METATYPE(vexa::Lab)
