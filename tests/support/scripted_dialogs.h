#pragma once
// Answers the program's dialogs by script while it lives. Each expected
// dialog is queued with what it must say and how it is answered; a dialog
// that comes when none is queued, or that does not match, is recorded as a
// failure (check with verifyDone() or QVERIFY2(d.ok(), d.failures())).
#include "app/dialogs.h"

#include <QList>
#include <QStringList>

class ScriptedDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs();

    // A confirmation whose message contains `message`; answered with the
    // action button when `choose` is true, else with cancel.
    ScriptedDialogs &confirm(const QString &message, bool choose);
    // A message box whose text contains `message`.
    ScriptedDialogs &message(const QString &message);
    // File, folder and colour dialogs; an empty path cancels.
    ScriptedDialogs &openFile(const QString &path);
    ScriptedDialogs &saveFile(const QString &path);
    ScriptedDialogs &chooseFolder(const QString &path);
    ScriptedDialogs &colour(const QColor &colour);   // invalid colour cancels

    // Every dialog shown so far, in order.
    const QList<Dialogs::Request> &seen() const { return m_seen; }
    bool ok() const { return m_failures.isEmpty() && m_queue.isEmpty(); }
    const char *failures() const;
    int pending() const { return int(m_queue.size()); }

private:
    struct Step {
        Dialogs::Kind kind;
        QString text;
        Dialogs::Answer answer;
    };
    Dialogs::Answer answer(const Dialogs::Request &r);
    QList<Step> m_queue;
    QList<Dialogs::Request> m_seen;
    QStringList m_failures;
    mutable QByteArray m_failureText;
    Dialogs::Answerer m_previous;
};
