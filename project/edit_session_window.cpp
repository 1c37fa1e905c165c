#include "project/edit_session_window.h"

#include "app/dialogs.h"
#include "app/form.h"
#include "app/list_box.h"
#include "app/single_window.h"
#include "ledger/money.h"
#include "project/date_control.h"
#include "project/session_window.h"
#include "project/stopwatch.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include <cmath>

namespace {
const char *kSqlDate = "yyyy-MM-dd";

QLineEdit *plainField(QWidget *parent, const char *name, QRect rect, const QString &text, Qt::Alignment align)
{
    QLineEdit *f = Form::textField(parent, name, rect, Form::LT, text);
    f->setAlignment(align | Qt::AlignVCenter);
    f->setFrame(true);
    return f;
}

QPushButton *plainButton(QWidget *parent, const char *name, QRect rect, const QString &caption)
{
    QPushButton *b = Form::pushButton(parent, name, rect, Form::LT, caption);
    b->setAutoDefault(false);   // Return presses neither button
    b->setDefault(false);
    return b;
}
}

EditSessionWindow1::EditSessionWindow1() : QDialog(nullptr)
{
    setObjectName("EditSessionWindow1");
    setWindowTitle("Edit Session");
    // CustomizeWindowHint drops the default title bar hints and only the title is put back, so the
    // bar offers no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    Form::setDesignSize(this, {640, 115});
    setFixedSize(640, 115);

    // The control's box on the form is 115 x 45; its field is as high as the
    // text fields beside it and stands on their line.
    DateControl1 = Form::place(new DateControl(this), "DateControl1", {30, 39, 115, 22}, Form::LT);
    DateControl1->setDateFormat(0);
    DateControl1->setEmptyDates(false);
    DateControl1->setHasBorder(true);
    DateControl1->setDropDownMode(true);
    DateControl1->setDesignerDate(2021, 5, 16);

    timeField = plainField(this, "timeField", {149, 39, 80, 22}, "0:00", Qt::AlignHCenter);
    rateField = plainField(this, "rateField", {234, 39, 80, 22}, "0.00", Qt::AlignRight);
    Label1 = Form::label(this, "Label1", {149, 16, 100, 20}, Form::LT, "Time");
    Label2 = Form::label(this, "Label2", {234, 16, 100, 20}, Form::LT, "Rate");
    DescriptionField = plainField(this, "DescriptionField", {326, 39, 284, 22}, QString(), Qt::AlignLeft);
    SaveButton = plainButton(this, "SaveButton", {498, 75, 112, 20}, "Save Session");
    Label3 = Form::label(this, "Label3", {326, 16, 100, 20}, Form::LT, "Description");
    PushButton1 = plainButton(this, "PushButton1", {406, 75, 80, 20}, "Cancel");
    Toolbar21 = new QToolBar(this);
    Toolbar21->setObjectName("Toolbar21");
    Toolbar21->setGeometry(0, 0, 0, 0);
    Toolbar21->setFocusPolicy(Qt::NoFocus);

    // Each call places its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(DateControl1, timeField);
    setTabOrder(timeField, rateField);
    setTabOrder(rateField, DescriptionField);
    setTabOrder(DescriptionField, SaveButton);
    setTabOrder(SaveButton, PushButton1);

    // dateChanged also fires when code sets a new date, so fill has to clear m_dateChosen after it
    // has loaded the control.
    connect(DateControl1, &QDateEdit::dateChanged, this, [this] { m_dateChosen = true; });
    connect(SaveButton, &QPushButton::clicked, this, &EditSessionWindow1::SaveButton_Action);
    connect(PushButton1, &QPushButton::clicked, this, &EditSessionWindow1::PushButton1_Action);
}

EditSessionWindow1 *EditSessionWindow1::openFor(SessionWindow *window)
{
    if (!window || !window->sessionBox)
        return nullptr;
    const int row = window->sessionBox->firstSelectedRow();
    if (row < 0)
        return nullptr;
    EditSessionWindow1 *dialog = single<EditSessionWindow1>();
    dialog->show();
    dialog->fill(window, row);
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}

void EditSessionWindow1::fill(SessionWindow *window, int row)
{
    // The dialog may still be tied to the window of an earlier call. Without this, the end of that
    // window would close a dialog that now serves another one, and filling it twice for the same
    // window would connect windowGone twice.
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    m_row = row;
    connect(window, &QObject::destroyed, this, &EditSessionWindow1::windowGone);

    ListBox *box = window->sessionBox;
    m_dateText = box->cell(row, 0);
    const QDate date = QDate::fromString(m_dateText.trimmed(), kSqlDate);
    m_dateRead = date.isValid();
    // A date that can't be read leaves the control on whatever date it showed before. The control
    // alone therefore can't tell what the cell held, and saving consults m_dateRead and
    // m_dateText.
    if (m_dateRead)
        DateControl1->setDateValue(QDateTime(date, QTime(0, 0)));
    timeField->setText(box->cell(row, 1));
    rateField->setText(box->cell(row, 2));
    // Column 3 has no field in this dialog; neither fill nor the save handler reads or writes it
    // directly.
    DescriptionField->setText(box->cell(row, 4));
    // Must follow setDateValue, whose dateChanged signal would otherwise count as a choice made by
    // the user.
    m_dateChosen = false;
    DateControl1->setFocus();
}

void EditSessionWindow1::windowGone()
{
    m_window = nullptr;
    close();
}

void EditSessionWindow1::SaveButton_Action()
{
    SessionWindow *window = m_window.data();
    ListBox *box = window ? window->sessionBox : nullptr;
    if (!window || !window->isVisible() || !box) {
        close();   // the project window has gone: nothing to change
        return;
    }
    int row = box->firstSelectedRow();
    if (row < 0)
        row = m_row;
    if (row < 0 || row >= box->rowCount()) {
        close();
        return;
    }
    // A time or amount beyond what the totals can hold is refused; the
    // dialog stays open with what was typed.
    if (!Stopwatch::sessionTimeInRange(timeField->text())) {
        Dialogs::warning(this, QStringLiteral("The time is too long."),
                         QStringLiteral("A session can last at most 100,000 hours."));
        return;
    }
    // The rate as typed, every decimal kept ("85,5" is 85.5).
    bool rateRead = false;
    const double rate = parseRate(rateField->text(), &rateRead);
    if (!rateRead && !rateField->text().trimmed().isEmpty()) {
        Dialogs::warning(this, QStringLiteral("\u201c%1\u201d is not a rate.").arg(rateField->text()),
                         QStringLiteral("Type the rate as a number, such as 85.50 or 85,50."));
        return;
    }
    const Stopwatch::Duration d = Stopwatch::readSessionTime(timeField->text());
    const double amount = Stopwatch::amount(rate, d.hours, d.minutes);
    if (!std::isfinite(amount) || std::abs(amount) > fromCents(kMaxMoneyCents)) {
        Dialogs::warning(this, QStringLiteral("The amount of this session is too large."),
                         QStringLiteral("Time times rate may not exceed %1.").arg(formatMoneyCents(kMaxMoneyCents)));
        return;
    }
    if (box->firstSelectedRow() != row)
        box->setSelectedRow(row);   // the row recomputed below is the selected one

    // A date column that held no SQL date keeps its text unless the user
    // picked a date.
    const QDate chosen = DateControl1->DateValue().date();
    const bool untouchedUnreadDate = !m_dateRead && !m_dateChosen;
    box->setCell(row, 0, untouchedUnreadDate ? m_dateText : chosen.toString(kSqlDate));
    box->setCell(row, 1, timeField->text());
    box->setCell(row, 2, rateField->text());
    box->setCell(row, 4, DescriptionField->text());

    // The totals each ask for a save: the project is written once.
    const SessionWindow::OneSave once(window);
    window->updateSession();
    window->getTotal();
    window->getGrandTotal();
    window->GetTotalTime();
    close();
}

void EditSessionWindow1::PushButton1_Action()
{
    close();
}

// QDialog by itself turns Escape into reject and lets Return click a default button; keys accepted
// here never get that far.
void EditSessionWindow1::keyPressEvent(QKeyEvent *event)
{
    // Neither Escape nor Return closes the dialog: only its two buttons do.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
