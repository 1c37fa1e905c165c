#pragma once
// Shared by the preferences tests: opening the preferences window the way
// the "Preferences..." command does, and closing it again.
#include "app/globals.h"
#include "app/single_window.h"
#include "preferences/prefs_window.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace PrefsFixture {

inline PrefsWindow *open()
{
    PrefsWindow *w = single<PrefsWindow>();
    w->show();
    w->activateWindow();
    return w;
}

inline void destroyClosed()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Closes the window if it is still open and lets it go.
inline void close()
{
    if (exists<PrefsWindow>())
        existing<PrefsWindow>()->close();
    destroyClosed();
}

inline void click(QAbstractButton *b)
{
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(8, b->height() / 2));
}

// Replaces the whole text of a field by typing, as a user selecting all and
// typing over it does.
inline void typeOver(QLineEdit *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    if (!text.isEmpty())
        QTest::keyClicks(field, text);
}

// Closes the window at the end of a test, also when a check failed.
struct ClosedAtEnd {
    ~ClosedAtEnd() { close(); }
};

}
