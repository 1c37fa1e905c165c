#pragma once
// Every blocking dialog of the program goes through here, so that tests can
// answer them by script (see tests/support/scripted_dialogs.h).
#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace Dialogs {

enum class Kind { Confirm, Message, OpenFile, SaveFile, ChooseFolder, Colour };

struct Request {
    Kind kind = Kind::Message;
    QString message;       // confirm / message text
    QString explanation;   // confirm: the smaller text under the message, may be empty
    QString action;        // confirm: caption of the action button
    QString title;         // file and folder dialogs
    QString prompt;
    QString folder;   // where a file or folder dialog starts
    QString suggestedName;
    QString filter;   // file dialogs: Qt name filter, empty for any file
    QColor colour;    // colour picker: the starting colour
};

struct Answer {
    bool accepted = false;   // the action / OK button, or a chosen item
    QString path;            // file and folder dialogs
    QColor colour;           // colour picker
};

using Answerer = std::function<Answer(const Request &)>;

// Installs a replacement for the real dialogs; an empty function puts the
// real ones back. Returns the previous answerer.
Answerer setAnswerer(Answerer answerer);

// A caution alert with an action button and a cancel button; true when the
// action button was chosen.
bool confirm(QWidget *parent, const QString &message, const QString &explanation, const QString &actionCaption);
// A plain message box with one OK button.
void message(QWidget *parent, const QString &text);
// A warning message box with one OK button and an optional detail line.
void warning(QWidget *parent, const QString &text, const QString &explanation = {});

// Empty text when cancelled.
QString openFile(QWidget *parent, const QString &title, const QString &prompt, const QString &startFolder,
                 const QString &filter = {});
QString saveFile(QWidget *parent, const QString &title, const QString &prompt, const QString &startFolder,
                 const QString &suggestedName, const QString &filter = {});
// `actionCaption` names the button that chooses the folder ("Select");
// empty for the toolkit's own caption.
QString chooseFolder(QWidget *parent, const QString &title, const QString &prompt, const QString &startFolder,
                     const QString &actionCaption = {});
std::optional<QColor> chooseColour(QWidget *parent, const QColor &initial, const QString &title = {});

}
