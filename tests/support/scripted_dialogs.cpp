#include "support/scripted_dialogs.h"

namespace {
const char *kindName(Dialogs::Kind k)
{
    switch (k) {
    case Dialogs::Kind::Confirm:
        return "confirm";
    case Dialogs::Kind::Message:
        return "message";
    case Dialogs::Kind::OpenFile:
        return "open file";
    case Dialogs::Kind::SaveFile:
        return "save file";
    case Dialogs::Kind::ChooseFolder:
        return "choose folder";
    case Dialogs::Kind::Colour:
        return "colour";
    }
    return "?";
}
}

ScriptedDialogs::ScriptedDialogs()
{
    // The lambda captures this, so the object must not move while installed.
    m_previous = Dialogs::setAnswerer([this](const Dialogs::Request &r) { return answer(r); });
}

ScriptedDialogs::~ScriptedDialogs()
{
    // Nested instances must be destroyed in reverse order, or a stale answerer is put back.
    Dialogs::setAnswerer(m_previous);
}

ScriptedDialogs &ScriptedDialogs::confirm(const QString &message, bool choose)
{
    Dialogs::Answer a;
    a.accepted = choose;
    m_queue.append({Dialogs::Kind::Confirm, message, a});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::message(const QString &message)
{
    Dialogs::Answer a;
    a.accepted = true;
    m_queue.append({Dialogs::Kind::Message, message, a});
    return *this;
}

static Dialogs::Answer pathAnswer(const QString &path)
{
    Dialogs::Answer a;
    // An empty path plays a cancelled dialog.
    a.accepted = !path.isEmpty();
    a.path = path;
    return a;
}

ScriptedDialogs &ScriptedDialogs::openFile(const QString &path)
{
    m_queue.append({Dialogs::Kind::OpenFile, {}, pathAnswer(path)});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::saveFile(const QString &path)
{
    m_queue.append({Dialogs::Kind::SaveFile, {}, pathAnswer(path)});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::chooseFolder(const QString &path)
{
    m_queue.append({Dialogs::Kind::ChooseFolder, {}, pathAnswer(path)});
    return *this;
}

ScriptedDialogs &ScriptedDialogs::colour(const QColor &colour)
{
    Dialogs::Answer a;
    a.accepted = colour.isValid();
    a.colour = colour;
    m_queue.append({Dialogs::Kind::Colour, {}, a});
    return *this;
}

Dialogs::Answer ScriptedDialogs::answer(const Dialogs::Request &r)
{
    m_seen.append(r);
    if (m_queue.isEmpty()) {
        m_failures << QString("unexpected %1 dialog: \"%2\"").arg(kindName(r.kind), r.message);
        return {};
    }
    // The step is used up even on a mismatch: with confirm then message queued, an early message
    // consumes the confirm step.
    const Step step = m_queue.takeFirst();
    if (step.kind != r.kind || (!step.text.isEmpty() && !r.message.contains(step.text))) {
        m_failures << QString("expected %1 dialog \"%2\", got %3 dialog \"%4\"")
                          .arg(kindName(step.kind), step.text, kindName(r.kind), r.message);
        return {};
    }
    return step.answer;
}

const char *ScriptedDialogs::failures() const
{
    // Works on a copy, so steps still waiting are reported without being recorded for good.
    QStringList all = m_failures;
    for (const Step &s : m_queue)
        all << QString("expected %1 dialog \"%2\" never came").arg(kindName(s.kind), s.text);
    // Held in a member because the returned pointer refers to its bytes; the next call invalidates
    // it.
    m_failureText = all.join("; ").toUtf8();
    return m_failureText.constData();
}
