#pragma once
// A project window opened the way the manager opens one: title, status,
// start date, client and file set first, then the file loaded and the
// window shown. The project is "Website" of the client "Acme", started on
// 2024-03-05, status 0.
#include <QString>

class SessionWindow;

SessionWindow *openProjectWindow(const QString &file);
