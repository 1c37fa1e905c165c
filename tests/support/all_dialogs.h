#pragma once
// Answers every dialog with its action button while it lives and keeps
// what each said: for tests that may or may not see a dialog and check
// afterwards which one came.
#include "app/dialogs.h"

#include <QList>

#include <utility>

class AllDialogs {
public:
    AllDialogs()
    {
        m_previous = Dialogs::setAnswerer([this](const Dialogs::Request &r) {
            m_seen << r;
            Dialogs::Answer a;
            a.accepted = true;
            return a;
        });
    }
    ~AllDialogs() { Dialogs::setAnswerer(m_previous); }
    AllDialogs(const AllDialogs &) = delete;
    AllDialogs &operator=(const AllDialogs &) = delete;
    // The dialogs seen since the last call.
    QList<Dialogs::Request> take() { return std::exchange(m_seen, {}); }

private:
    QList<Dialogs::Request> m_seen;
    Dialogs::Answerer m_previous;
};
