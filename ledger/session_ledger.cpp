// The project window's ledger: its totals and grand total, its project file
// (saving and loading), and the flat-rate and payment lists.
#include "app/dialogs.h"
#include "app/globals.h"
#include "app/list_box.h"
#include "app/ticks.h"
#include "app/versioned_file.h"
#include "ledger/money.h"
#include "ledger/project_file.h"
#include "manager/project_list.h"
#include "project/label_room.h"
#include "project/list_behaviours.h"
#include "project/session_window.h"
#include "project/stopwatch.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>

#include <cstring>
#include <utility>

namespace {

// The save put the window's version over one changed elsewhere, which was
// kept aside: the user is told where.
void tellOtherVersion(SessionWindow *w, const SaveResult &r)
{
    if (r.otherVersion.isEmpty())
        return;
    Dialogs::warning(
        w, QStringLiteral("The project file \"%1\" was changed by another program.").arg(QFileInfo(r.path).fileName()),
        QStringLiteral("This window's version was saved; the other version was kept as \"%1\".")
            .arg(QDir::toNativeSeparators(r.otherVersion)));
}

// The save first kept the file as it was read, which held what the window
// cannot show: the user is told where, and what it held.
void tellKeptAsItWas(SessionWindow *w, const SaveResult &r, QStringList &unplaced)
{
    if (r.keptAsItWas.isEmpty())
        return;
    Dialogs::warning(w,
                     QStringLiteral("The project file \"%1\" held content this window cannot show.")
                         .arg(QFileInfo(r.path).fileName()),
                     QStringLiteral("Before the project was saved, the file as it was was kept as \"%1\". It held %2.")
                         .arg(QDir::toNativeSeparators(r.keptAsItWas), unplaced.join(QStringLiteral("; "))));
    unplaced.clear();
}

QList<QStringList> rowsOf(const ListBox *list)
{
    QList<QStringList> rows;
    rows.reserve(list->rowCount());
    for (int r = 0; r < list->rowCount(); ++r)
        rows << list->rowCells(r);
    return rows;
}

// How a column's cells add up: the amounts of a money column, the hours
// and minutes of the sessions' Time column.
struct MoneyColumn {
    using Row = qint64;
    using Sum = WideCents;
    static Row read(const QString &text) { return parseMoneyCents(text); }
    static void add(Sum &sum, const Row &row, int sign) { sum += sign * WideCents(row); }
};

struct TimeColumn {
    using Row = SessionTimeFields;
    struct Sum {
        __int128 hours = 0;
        __int128 minutes = 0;
    };
    static Row read(const QString &text) { return sessionTimeFields(text); }
    static void add(Sum &sum, const Row &row, int sign)
    {
        sum.hours += sign * __int128(row.hours);
        sum.minutes += sign * __int128(row.minutes);
    }
};

// The exact sum of a list's column, kept between totals with what each row
// adds: a total reads again only the cells that changed since, and the
// totals of one action read the column at most once. Rows added, removed,
// moved or sorted sum the column anew.
template <class Kind>
class ColumnSum : public QObject {
public:
    using Sum = typename Kind::Sum;

    static Sum of(ListBox *list, int column)
    {
        ColumnSum *kept = nullptr;
        for (QObject *child : list->children()) {
            auto *sum = dynamic_cast<ColumnSum *>(child);
            if (sum && sum->m_column == column) {
                kept = sum;
                break;
            }
        }
        if (!kept)
            kept = new ColumnSum(list, column);
        return kept->sum();
    }

private:
    static constexpr int kFewRows = 64;   // more changed rows than this: the column is summed anew

    ColumnSum(ListBox *list, int column) : QObject(list), m_list(list), m_column(column)
    {
        QAbstractItemModel *m = list->model();
        connect(m, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
            if (!m_valid || from.column() > m_column || m_column > to.column())
                return;
            if (to.row() - from.row() >= kFewRows) {
                forget();
                return;
            }
            for (int r = from.row(); r <= to.row(); ++r)
                m_changed << r;
        });
        onReshaped(m, this, [this] { forget(); });
    }

    void forget()
    {
        m_valid = false;
        m_changed.clear();
    }

    Sum sum()
    {
        const int n = m_list->rowCount();
        if (!m_valid || m_rows.size() != n) {
            m_rows.resize(n);
            m_sum = {};
            for (int r = 0; r < n; ++r) {
                m_rows[r] = Kind::read(m_list->cell(r, m_column));
                Kind::add(m_sum, m_rows[r], 1);
            }
            m_valid = true;
        } else {
            for (int r : std::as_const(m_changed)) {
                if (r < 0 || r >= n)
                    continue;
                Kind::add(m_sum, m_rows[r], -1);
                m_rows[r] = Kind::read(m_list->cell(r, m_column));
                Kind::add(m_sum, m_rows[r], 1);
            }
        }
        m_changed.clear();
        return m_sum;
    }

    ListBox *m_list;
    int m_column;
    QList<typename Kind::Row> m_rows;
    QList<int> m_changed;
    Sum m_sum{};
    bool m_valid = false;
};

using MoneySum = ColumnSum<MoneyColumn>;

ProjectFileName nameOf(const SessionWindow *w)
{
    return ProjectFileName{w->StatusPopup->currentIndex(), w->startDateField->text(), w->clientNameLabel->text(),
                           w->Title(), w->projectNumberLabel->text()};
}

// Calls `f` whenever the model's rows are added, removed, moved or sorted,
// or its columns change: what was kept of its rows by position is stale.
template <class F>
void onReshaped(QAbstractItemModel *m, QObject *context, F f)
{
    QObject::connect(m, &QAbstractItemModel::rowsInserted, context, f);
    QObject::connect(m, &QAbstractItemModel::rowsRemoved, context, f);
    QObject::connect(m, &QAbstractItemModel::rowsMoved, context, f);
    QObject::connect(m, &QAbstractItemModel::columnsInserted, context, f);
    QObject::connect(m, &QAbstractItemModel::columnsRemoved, context, f);
    QObject::connect(m, &QAbstractItemModel::modelReset, context, f);
    QObject::connect(m, &QAbstractItemModel::layoutChanged, context, f);
}

// The written lines of a list's rows, kept between saves: a save writes
// anew only the rows whose cells changed since. Any other change of the
// list (rows added, removed, moved or sorted) writes them all anew.
class WrittenLines : public QObject {
public:
    explicit WrittenLines(ListBox *list) : QObject(list)
    {
        QAbstractItemModel *m = list->model();
        connect(m, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &from, const QModelIndex &to) {
            for (int r = from.row(); r <= to.row() && r < changed.size(); ++r)
                if (r >= 0)
                    changed[r] = true;
        });
        const auto forget = [this] {
            lines.clear();
            changed.clear();
            valid = false;
        };
        onReshaped(m, this, forget);
    }
    QList<QByteArray> lines;
    QList<bool> changed;
    QByteArray tag;
    int columns = 0;
    bool valid = false;
};

// A list's rows for the writer, read from its cells.
class ListBoxRows : public ProjectRows {
public:
    explicit ListBoxRows(const ListBox *list) : m_list(list) {}
    int rowCount() const override { return m_list->rowCount(); }
    QString cell(int row, int column) const override { return m_list->cell(row, column); }
    void appendLines(QByteArray &out, QByteArrayView tag, int columns) const override
    {
        auto *list = const_cast<ListBox *>(m_list);
        WrittenLines *kept = nullptr;
        for (QObject *child : list->children())
            if ((kept = dynamic_cast<WrittenLines *>(child)))
                break;
        if (!kept)
            kept = new WrittenLines(list);
        const int n = rowCount();
        if (!kept->valid || kept->lines.size() != n || kept->tag != tag || kept->columns != columns) {
            kept->lines.resize(n);
            kept->changed.fill(true, n);
            kept->tag = tag.toByteArray();
            kept->columns = columns;
            kept->valid = true;
        }
        qsizetype length = 0;
        for (int r = 0; r < n; ++r) {
            if (kept->changed.at(r)) {
                QByteArray line;
                appendProjectRow(line, tag, *this, r, columns);
                kept->lines[r] = line;
                kept->changed[r] = false;
            }
            length += kept->lines.at(r).size();
        }
        // The lines copied into place in one go, the bytes grown at most once.
        const qsizetype at = out.size();
        out.resize(at + length);
        char *to = out.data() + at;
        for (const QByteArray &line : std::as_const(kept->lines)) {
            std::memcpy(to, line.constData(), size_t(line.size()));
            to += line.size();
        }
    }

private:
    const ListBox *m_list;
};

ProjectData dataOf(const SessionWindow *w)
{
    ProjectData p;
    p.sessions = rowsOf(w->sessionBox);
    p.flatRates = rowsOf(w->flatRateListbox);
    p.payments = rowsOf(w->paymentsListbox);
    p.status = w->StatusPopup->currentIndex();
    p.number = w->projectNumberLabel->text();
    p.grandTotal = w->grandTotalLabel->text();
    p.statusHistory = rowsOf(w->statusHistoryBox);
    p.notes = w->notesField->toPlainText();
    p.resources = rowsOf(w->resourceListbox);
    p.rate = w->rateField->text();
    return p;
}

}

void SessionWindow::rememberFile(const QByteArray &read, const QByteArray &saved)
{
    m_fileKnown = true;
    m_fileRead = read;
    m_fileSaved = saved;
}

// Tells the user about a save problem. While the totals save, the same
// problem is told once, not at every recomputed amount.
void SessionWindow::tellSaveProblem(const QString &problem, const QString &reason, bool repeat)
{
    if (!repeat && m_saveProblem == problem && m_saveProblemReason == reason)
        return;
    m_saveProblem = problem;
    m_saveProblemReason = reason;
    Dialogs::warning(this, problem, reason);
}

// Notes the user has not changed keep the characters of the file (the
// field's plain text gives some back otherwise).
QString SessionWindow::notesToSave() const
{
    const QString notes = notesField->toPlainText();
    return notes == m_notesShown ? m_notesRead : notes;
}

// The project the window holds, its notes as they are saved.
ProjectData SessionWindow::shownData() const
{
    ProjectData p = dataOf(this);
    p.notes = notesToSave();
    return p;
}

SessionWindow::OneSave::OneSave(SessionWindow *window) : m_window(window)
{
    ++m_window->m_savesHeld;
}

SessionWindow::OneSave::~OneSave()
{
    if (--m_window->m_savesHeld == 0 && m_window->m_saveAsked) {
        m_window->m_saveAsked = false;
        m_window->saveFile(false);
    }
}

bool SessionWindow::saveFile(bool repeatWarnings, bool evenUnchanged)
{
    if (m_committing || (m_savesHeld > 0 && !evenUnchanged && !m_closing)) {
        m_saveAsked = true;   // saved once, when the action is done
        return true;
    }
    // What is still typed in a cell counts; the saves its end asks for are
    // this one. The keyboard focus stays where the user put it.
    m_committing = true;
    commitOpenEdits();
    m_committing = false;
    m_saveAsked = false;

    if (m_fileUnreadable)
        return true;   // nothing was read from that file; it stays as it is
    if (m_loading)
        return true;   // opening a project writes nothing

    const QString name = toFileName(nameOf(this));
    // Written from the lists' cells, as shownData() holds them.
    const ListBoxRows sessions(sessionBox), flatRates(flatRateListbox), payments(paymentsListbox),
        history(statusHistoryBox), resources(resourceListbox);
    const QByteArray content = serializeProject(
        ProjectSource{&sessions, &flatRates, &payments, StatusPopup->currentIndex(), projectNumberLabel->text(),
                      grandTotalLabel->text(), &history, notesToSave(), &resources, rateField->text()});
    if (!m_keptElsewhere.isEmpty()) {
        // Another computer's file is the project now: this window's version
        // stays beside it, kept up to date, never in the program folder.
        const SafeFile::Result kept = SafeFile::replace(m_keptElsewhere, content);
        if (!kept.ok)
            tellSaveProblem(QStringLiteral("The project \"%1\" could not be saved.").arg(Title()), kept.error,
                            repeatWarnings);
        return kept.ok;
    }
    if (!evenUnchanged && content == m_fileSaved && name == QFileInfo(myFile).fileName()) {
        // Nothing changed since the window read or wrote its file; when the
        // file holds these very bytes under this name, there is nothing to
        // write. A file that differs (a stored total the lists do not make,
        // a status its name does not carry) is written.
        QByteArray now;
        if (readProjectFile(myFile, &now) == ListFile::ReadResult::Read && now == content)
            return true;
    }
    SaveBasis basis;
    basis.known = m_fileKnown;
    basis.read = m_fileRead;
    basis.saved = m_fileSaved;
    basis.keepRead = !m_unplaced.isEmpty();
    basis.otherVersionsFolder = VersionedFile::otherVersionsFolder();
    SaveResult r = saveProjectFile(gHRLFolder, name, content, myFile, basis);

    if (r.outcome == SaveResult::NameTaken) {
        // Two projects may not share a file: keep the one under the previous
        // name up to date instead, and leave the other project's file alone.
        const QFileInfo previous(myFile);
        if (!myFile.isEmpty() && previous.isFile()) {
            SaveResult kept = saveProjectFile(previous.absolutePath(), previous.fileName(), content, myFile, basis);
            if (kept.ok()) {
                myFile = kept.path;
                if (kept.outcome != SaveResult::KeptTheirs)
                    rememberFile(content, content);
                tellKeptAsItWas(this, kept, m_unplaced);
                tellOtherVersion(this, kept);
                tellSaveProblem(QStringLiteral("The project could not be saved as \"%1\".").arg(name),
                                QStringLiteral("Another project's file already has that name; this project was saved "
                                               "under its previous name \"%1\".")
                                    .arg(previous.fileName()),
                                repeatWarnings);
                return true;
            }
            r = kept;
        }
    }

    if (r.outcome == SaveResult::MovedAway) {
        m_keptElsewhere = r.otherVersion;
        Dialogs::warning(this, QStringLiteral("The project \"%1\" was changed on another computer.").arg(Title()),
                         QStringLiteral("Its file is now \"%1\". This window's version was kept as \"%2\"; open the "
                                        "project again from the list to go on with it.")
                             .arg(QFileInfo(r.path).fileName(), QDir::toNativeSeparators(r.otherVersion)));
        return true;
    }
    if (!r.ok()) {
        QString why = r.error;
        if (!myFile.isEmpty() && QFileInfo(myFile).isFile())
            why += QStringLiteral(" The previous project file was kept.");
        const QString text = QStringLiteral("The project \"%1\" could not be saved.").arg(Title());
        if (m_closing) {
            m_saveProblem = text;   // the closing question tells it
            m_saveProblemReason = why;
        } else {
            tellSaveProblem(text, why, repeatWarnings);
        }
        return false;
    }

    myFile = r.path;
    m_saveProblem.clear();
    m_saveProblemReason.clear();
    if (r.outcome != SaveResult::KeptTheirs) {
        rememberFile(content, content);
    }
    tellKeptAsItWas(this, r, m_unplaced);
    tellOtherVersion(this, r);
    if (!r.warning.isEmpty())
        Dialogs::warning(this, QStringLiteral("The project was saved as \"%1\".").arg(name), r.warning);
    return true;
}

// ---- the project file ------------------------------------------------------------

bool SessionWindow::saveProject()
{
    return saveFile(true, true);
}
bool SessionWindow::saveProjectQuietly()
{
    return saveFile(false);
}

bool SessionWindow::saveProjectOnClose(QString *problem, QString *why)
{
    m_closing = true;
    const bool saved = saveFile(true);
    m_closing = false;
    if (!saved) {
        *problem = m_saveProblem;
        *why = m_saveProblemReason;
    }
    return saved;
}

bool SessionWindow::loadProject(const QString &file)
{
    gProjectOpening = true;
    struct Done {
        ~Done() { gProjectOpening = false; }
    } done;

    if (file.isEmpty())
        return true;
    QByteArray content;
    QString why;
    const ListFile::ReadResult status = readProjectFile(file, &content, &why);
    if (status == ListFile::ReadResult::Missing) {
        // A new project: nothing to read. Its totals are computed as an
        // opened project's are, so that it never shows or saves the form's
        // placeholders.
        rememberFile({}, {});
        computeTotals();
        return true;
    }
    if (status == ListFile::ReadResult::Unreadable) {
        // Never opened as an empty project, and never written over.
        m_fileUnreadable = true;
        Dialogs::warning(this,
                         QStringLiteral("The project file \"%1\" could not be read.").arg(QFileInfo(file).fileName()),
                         why + QStringLiteral(" The project was not opened; its file was left as it is."));
        return false;
    }

    ProjectData start;
    start.status = StatusPopup->currentIndex();
    start.number = projectNumberLabel->text();
    start.grandTotal = grandTotalLabel->text();
    start.rate = rateField->text();
    const ProjectData p = parseProject(content, start, &m_unplaced);

    sessionBox->addRows(p.sessions);
    flatRateListbox->addRows(p.flatRates);
    paymentsListbox->addRows(p.payments);
    if (p.status != StatusPopup->currentIndex())
        StatusPopup->setCurrentIndex(p.status);   // its change handling runs now
    projectNumberLabel->setText(p.number);
    grandTotalLabel->setText(p.grandTotal);
    statusHistoryBox->addRows(p.statusHistory);
    notesField->setPlainText(p.notes);
    m_notesRead = p.notes;
    m_notesShown = notesField->toPlainText();
    for (const QStringList &row : p.resources) {
        const int index = resourceListbox->addRow(row);
        const QFileInfo item(row.value(1));
        if (!row.value(1).isEmpty() && item.exists())
            resourceListbox->setRowPicture(index, getIcon(index, item.isDir()));
    }
    if (p.rate != rateField->text())
        rateField->setText(p.rate);

    computeTotals();

    // The rate field holds one line of limited length.
    if (m_unplaced.isEmpty() && p.rate != rateField->text())
        m_unplaced << QStringLiteral("a rate this window shows otherwise");
    // The project as the window would write it, the hidden copies filled as
    // Timer2 is about to fill them: a save with nothing changed writes nothing.
    ProjectData shown = shownData();
    for (QStringList &row : shown.sessions)
        if (row.size() == kSessionColumns)
            row[5] = row.at(3);
    for (QList<QStringList> *list : {&shown.flatRates, &shown.payments})
        for (QStringList &row : *list)
            if (row.size() == kMoneyListColumns)
                row[3] = row.at(1);
    rememberFile(content, serializeProject(shown));

    Timer2->setSingleShot(true);
    Ticks::startTimer(Timer2, 50);
    return true;
}

// ---- totals ----------------------------------------------------------------------

void SessionWindow::computeTotals()
{
    m_loading = true;
    getTotal();
    getTotalFlatRates();
    getTotalPayments();
    getGrandTotal();
    m_loading = false;
    GetTotalTime();
}

namespace {

// A total beyond what money text can hold stops at the largest amount; the
// user is told that it is not the real sum.
void reportOverflow(SessionWindow *w, bool overflow, qint64 held)
{
    if (overflow)
        Dialogs::warning(w, QStringLiteral("A total is too large to compute."), heldTotalNote(gCurrency, held < 0));
}

void columnTotal(SessionWindow *w, QLabel *label, ListBox *list, int column)
{
    bool overflow = false;
    const qint64 held = heldCents(MoneySum::of(list, column), &overflow);
    label->setText(formatMoneyCents(held));
    reportOverflow(w, overflow, held);
}

}

void SessionWindow::getTotal()
{
    columnTotal(this, totalLabel, sessionBox, 3);
    getGrandTotal();
}

void SessionWindow::getTotalFlatRates()
{
    columnTotal(this, totalFlatRateLabel, flatRateListbox, 1);
    getGrandTotal();
}

void SessionWindow::getTotalPayments()
{
    columnTotal(this, totalpaymentsLabel, paymentsListbox, 1);
    getGrandTotal();
}

void SessionWindow::getGrandTotal()
{
    // Summed from the amounts themselves, exactly: a column total held at
    // the largest amount would make the difference wrong.
    // A held column total has been told already; the grand total is told
    // only when it is the one that is held.
    const WideCents sessions = MoneySum::of(sessionBox, 3);
    const WideCents flatRates = MoneySum::of(flatRateListbox, 1);
    const WideCents payments = MoneySum::of(paymentsListbox, 1);
    bool columnHeld = false;
    for (const WideCents column : {sessions, flatRates, payments})
        heldCents(column, &columnHeld);
    bool overflow = false;
    const qint64 held = grandTotalCents(sessions, flatRates, payments, &overflow);
    const QString grand = formatMoneyCents(held);
    // told when the total shown becomes the held one, not at each of the
    // runs one action makes
    reportOverflow(this, overflow && !columnHeld && grandTotalLabel->text() != grand, held);
    grandTotalLabel->setText(grand);
    LabelRoom::fitTotals(this);

    if (gManagerOpen && !gNewProject) {
        // The manager's row of this window's own file, or the row this
        // window last wrote its status into; never the row of another
        // project that happens to bear the name the window would save under.
        if (ListBox *list = managerProjectList()) {
            const int r = managerRow();
            if (r >= 0) {
                list->setCell(r, ProjectList::Amount, grand);
                list->setCell(r, ProjectList::AmountCopy, grand);
            }
        }
    }
    saveFile(false);
}

void SessionWindow::GetTotalTime()
{
    const TimeColumn::Sum time = ColumnSum<TimeColumn>::of(sessionBox, 1);
    totalTimeLabel->setText(totalTimeText(time.hours, time.minutes));
    LabelRoom::fitTotalTime(this);
}

// ---- the flat-rate and payment lists ------------------------------------------------
//
// The two lists are one design: the flat-rate list's items add to the grand
// total, the payments subtract from it.

namespace {

struct MoneyList {
    ListBox *list;
    QPushButton *deleteButton;
    void (SessionWindow::*total)();
    const char *boxName;
};

MoneyList flatRates(SessionWindow *w)
{
    return {w->flatRateListbox, w->DeleteFlatRateButton, &SessionWindow::getTotalFlatRates, "flatrate"};
}

MoneyList payments(SessionWindow *w)
{
    return {w->paymentsListbox, w->DeletePaymentButton, &SessionWindow::getTotalPayments, "payments"};
}

void recompute(SessionWindow *w, const MoneyList &m)
{
    (w->*m.total)();
    w->getGrandTotal();
}

void selectionChanged(SessionWindow *w, const MoneyList &m)
{
    if (m.list->firstSelectedRow() < 0) {
        const SessionWindow::OneSave once(w);
        recompute(w, m);
        m.deleteButton->setEnabled(false);
    } else {
        m.deleteButton->setEnabled(true);
    }
}

void addRow(const MoneyList &m)
{
    const int row = m.list->addRow({});
    m.list->setSelectedRow(row);
    m.list->editCell(row, 1);
    m.list->setCell(row, 0, Stopwatch::todaySqlDate());
}

void amountLeft(SessionWindow *w, const MoneyList &m, int row, int column)
{
    if (column != 1 || row < 0 || row >= m.list->rowCount())
        return;
    // Whatever symbol the text begins with (the current one, an older one,
    // none), its number is kept. A text that reads as no amount puts back
    // the amount the cell held before (its hidden copy), and says so; an
    // empty one is zero.
    const QString typed = m.list->cell(row, 1);
    bool ok = false;
    const qint64 cents = parseMoneyCents(typed, &ok);
    if (!ok && !typed.trimmed().isEmpty()) {
        m.list->setCell(row, 1, m.list->cell(row, 3));
        w->holdRefusedAmount(typed);
        return;
    }
    const QString money = formatMoneyCents(cents);
    m.list->setCell(row, 1, money);
    m.list->setCell(row, 3, money);
    recompute(w, m);
}

bool headerPressed(SessionWindow *w, const MoneyList &m, int column)
{
    gBox = QString::fromLatin1(m.boxName);
    if (column == ListBehaviours::kLedgerAmounts.amount)
        return ListBehaviours::amountHeaderPressed(m.list, ListBehaviours::kLedgerAmounts, gBox, w->Timer3);
    return true;   // only the amounts sort
}

void deleteRow(SessionWindow *w, const MoneyList &m)
{
    if (m.list->firstSelectedRow() < 0)
        return;
    if (!Dialogs::confirm(w, QStringLiteral("Are you sure you want to delete this item?"), {},
                          QStringLiteral("Delete")))
        return;
    const SessionWindow::OneSave once(w);
    const int row = m.list->firstSelectedRow();
    if (row >= 0)
        m.list->removeListRow(row);
    recompute(w, m);
    m.list->setSelectedRow(-1);
    m.deleteButton->setEnabled(false);
}

}

void SessionWindow::flatRateListbox_Change()
{
    selectionChanged(this, flatRates(this));
}
void SessionWindow::paymentsListbox_Change()
{
    selectionChanged(this, payments(this));
}

void SessionWindow::PushButton7_Action()
{
    addRow(flatRates(this));
}
void SessionWindow::PushButton8_Action()
{
    addRow(payments(this));
}

bool SessionWindow::flatRateListbox_CellKeyDown(int row, int column, QChar key)
{
    return ledgerCellKey(flatRateListbox, row, column, key);
}

bool SessionWindow::paymentsListbox_CellKeyDown(int row, int column, QChar key)
{
    return ledgerCellKey(paymentsListbox, row, column, key);
}

bool SessionWindow::ledgerCellKey(ListBox *list, int row, int column, QChar key)
{
    m_inCellKey = true;
    const bool handled = ListBehaviours::cellKeyDown(list, row, column, key, ListBehaviours::ledgerKeys());
    m_inCellKey = false;
    tellRefusedAmount(list);
    return handled;
}

// An amount the cell cannot hold is told once the user has finished typing
// in its row: a message that came up while the row's next cell is being
// typed into would take the keys meant for it.
void SessionWindow::holdRefusedAmount(const QString &typed)
{
    m_refusedAmount = typed;
}

void SessionWindow::tellRefusedAmount(const ListBox *list)
{
    if (m_refusedAmount.isEmpty() || m_inCellKey || list->activeCellEditor())
        return;
    const QString typed = std::exchange(m_refusedAmount, QString());
    const QString kept = QStringLiteral(" The amount cell keeps its previous amount; the rest of the row is kept.");
    // More whole digits than money holds (the cents, if typed, aside).
    QString whole = typed.trimmed();
    whole.remove(QRegularExpression(QStringLiteral("[.,]\\d{1,2}$")));
    if (whole.count(QRegularExpression(QStringLiteral("\\d"))) > 15) {
        Dialogs::warning(this, QStringLiteral("\u201c%1\u201d is too large for an amount.").arg(typed),
                         QStringLiteral("The largest amount is %1.").arg(formatMoneyCents(kMaxMoneyCents)) + kept);
        return;
    }
    Dialogs::warning(this, QStringLiteral("\u201c%1\u201d is not an amount.").arg(typed),
                     QStringLiteral("Type the amount as a number, such as 1,234.50.") + kept);
}

void SessionWindow::flatRateListbox_CellLostFocus(int row, int column)
{
    amountLeft(this, flatRates(this), row, column);
}
void SessionWindow::paymentsListbox_CellLostFocus(int row, int column)
{
    amountLeft(this, payments(this), row, column);
}

bool SessionWindow::flatRateListbox_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &rect)
{
    return ListBehaviours::shadeCell(flatRateListbox, g, row, column, rect, ListBehaviours::Shading::SelectedColour);
}

bool SessionWindow::paymentsListbox_CellBackgroundPaint(QPainter &g, int row, int column, const QRect &rect)
{
    return ListBehaviours::shadeCell(paymentsListbox, g, row, column, rect, ListBehaviours::Shading::SelectedColour);
}

bool SessionWindow::flatRateListbox_HeaderPressed(int column)
{
    return headerPressed(this, flatRates(this), column);
}
bool SessionWindow::paymentsListbox_HeaderPressed(int column)
{
    return headerPressed(this, payments(this), column);
}

void SessionWindow::DeleteFlatRateButton_Action()
{
    deleteRow(this, flatRates(this));
}
void SessionWindow::DeletePaymentButton_Action()
{
    deleteRow(this, payments(this));
}
