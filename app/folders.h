#pragma once
// The user's standard folders, as the rest of the program sees them.
#include <QString>

namespace Folders {
// The per-user application data folder, created with its parents when missing.
QString applicationSupport();
QString home();
QString desktop();
QString documents();
// path joined with one child name
QString child(const QString &folder, const QString &name);
}
