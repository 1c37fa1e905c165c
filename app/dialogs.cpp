#include "app/dialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace Dialogs {
namespace {
// A function-local static is built on first use, so it is ready even if called during static
// initialisation. It starts empty, which means real dialogs.
Answerer &installed()
{
    static Answerer a;
    return a;
}

Answer realDialog(QWidget *parent, const Request &r)
{
    Answer answer;
    switch (r.kind) {
    case Kind::Confirm: {
        // Free-standing (application-modal), not attached to the window.
        QMessageBox box(QMessageBox::Warning, QString(), r.message, QMessageBox::NoButton, nullptr);
        box.setWindowModality(Qt::ApplicationModal);
        if (!r.explanation.isEmpty())
            box.setInformativeText(r.explanation);
        QPushButton *act = box.addButton(r.action, QMessageBox::AcceptRole);
        // Every question asks before something goes (a row, a project, a
        // client, the stopwatch's time): Return and Escape keep it.
        QPushButton *cancel = box.addButton(QMessageBox::Cancel);
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        box.exec();
        answer.accepted = box.clickedButton() == act;
        break;
    }
    case Kind::Message: {
        QMessageBox box(QMessageBox::NoIcon, QString(), r.message, QMessageBox::Ok, parent);
        if (!r.explanation.isEmpty()) {
            box.setIcon(QMessageBox::Warning);
            box.setInformativeText(r.explanation);
        }
        box.exec();
        answer.accepted = true;
        break;
    }
    case Kind::OpenFile:
        answer.path = QFileDialog::getOpenFileName(parent, r.title, r.folder, r.filter);
        answer.accepted = !answer.path.isEmpty();
        break;
    case Kind::SaveFile: {
        const QString start = r.suggestedName.isEmpty() ? r.folder : r.folder + "/" + r.suggestedName;
        answer.path = QFileDialog::getSaveFileName(parent, r.title, start, r.filter);
        answer.accepted = !answer.path.isEmpty();
        break;
    }
    case Kind::ChooseFolder: {
        QFileDialog dialog(parent, r.title.isEmpty() ? r.prompt : r.title, r.folder);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        if (!r.action.isEmpty())
            dialog.setLabelText(QFileDialog::Accept, r.action);
        // The prompt, under the folders, where the dialog is the toolkit's own.
        if (!r.title.isEmpty() && !r.prompt.isEmpty())
            if (auto *grid = qobject_cast<QGridLayout *>(dialog.layout()))
                grid->addWidget(new QLabel(r.prompt, &dialog), grid->rowCount(), 0, 1, grid->columnCount());
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            answer.path = dialog.selectedFiles().constFirst();
        answer.accepted = !answer.path.isEmpty();
        break;
    }
    case Kind::Colour: {
        const QColor c = QColorDialog::getColor(r.colour, parent, r.title);
        answer.accepted = c.isValid();
        answer.colour = c;
        break;
    }
    }
    return answer;
}

// An installed answerer takes over completely: no dialog appears, and it is not told the parent.
Answer ask(QWidget *parent, const Request &r)
{
    if (installed())
        return installed()(r);
    return realDialog(parent, r);
}
}

// Handing back the previous answerer lets a caller restore it later, so replacements can be
// nested.
Answerer setAnswerer(Answerer answerer)
{
    Answerer previous = installed();
    installed() = std::move(answerer);
    return previous;
}

bool confirm(QWidget *parent, const QString &message, const QString &explanation, const QString &actionCaption)
{
    Request r;
    r.kind = Kind::Confirm;
    r.message = message;
    r.explanation = explanation;
    r.action = actionCaption;
    return ask(parent, r).accepted;
}

void message(QWidget *parent, const QString &text)
{
    Request r;
    r.kind = Kind::Message;
    r.message = text;
    ask(parent, r);
}

void warning(QWidget *parent, const QString &text, const QString &explanation)
{
    Request r;
    r.kind = Kind::Message;
    r.message = text;
    r.explanation = explanation;
    ask(parent, r);
}

QString openFile(QWidget *parent, const QString &title, const QString &prompt, const QString &startFolder,
                 const QString &filter)
{
    Request r;
    r.kind = Kind::OpenFile;
    r.title = title;
    r.prompt = prompt;
    r.folder = startFolder;
    r.filter = filter;
    const Answer a = ask(parent, r);
    return a.accepted ? a.path : QString();
}

QString saveFile(QWidget *parent, const QString &title, const QString &prompt, const QString &startFolder,
                 const QString &suggestedName, const QString &filter)
{
    Request r;
    r.kind = Kind::SaveFile;
    r.title = title;
    r.prompt = prompt;
    r.folder = startFolder;
    r.suggestedName = suggestedName;
    r.filter = filter;
    const Answer a = ask(parent, r);
    return a.accepted ? a.path : QString();
}

QString chooseFolder(QWidget *parent, const QString &title, const QString &prompt, const QString &startFolder,
                     const QString &actionCaption)
{
    Request r;
    r.kind = Kind::ChooseFolder;
    r.title = title;
    r.prompt = prompt;
    r.folder = startFolder;
    r.action = actionCaption;
    const Answer a = ask(parent, r);
    return a.accepted ? a.path : QString();
}

// An empty optional keeps a cancelled choice apart from picking the starting colour again.
std::optional<QColor> chooseColour(QWidget *parent, const QColor &initial, const QString &title)
{
    Request r;
    r.kind = Kind::Colour;
    r.colour = initial;
    r.title = title;
    const Answer a = ask(parent, r);
    if (!a.accepted)
        return std::nullopt;
    return a.colour;
}

}
