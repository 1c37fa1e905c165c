/*
 * Prepares a session window for tests and returns it already shown, even when the load failed.
 */
#include "support/project_window.h"

#include "app/globals.h"
#include "project/session_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

SessionWindow *openProjectWindow(const QString &file)
{
    auto *w = new SessionWindow;
    w->setTitle("Website");
    w->StatusPopup->setCurrentIndex(0);
    w->startDateField->setText("2024-03-05");
    w->clientNameLabel->setText("Acme");
    w->myFile = file;
    // Stays raised only while the project loads, and drops again after a failed load too.
    gProjectOpening = true;
    if (!w->loadProject(file))
        qWarning("project not loaded");
    gProjectOpening = false;
    w->show();
    return w;
}
