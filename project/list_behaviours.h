#pragma once
// The behaviours every money list of the program shares, written once over a
// ListBox and called with each list's own parameters: the sessions,
// flat-rate and payments lists of a project window, and the manager's
// project and client lists.
//
//   Amount sort      a click on an Amount heading sorts the rows by the
//                    amounts' values; the amount texts are never rewritten.
//   Cell keys        up / down arrow and Tab move the cell editor like a
//                    spreadsheet.
//   Row shading      selected row and alternating row colours.
//
// Typical wiring in a window (sessions list of a project window):
//
//   sessionBox->headerPressed = [this](int c) { return sessionBox_HeaderPressed(c); };
//   bool SessionWindow::sessionBox_HeaderPressed(int column) {
//       if (column == 0 || column == 1 || column == 4)
//           sessionBox->sortByColumnText(column, sessionBox->columnSortDirection(column));
//       gBox = "sessions";
//       if (column == 3)
//           return ListBehaviours::amountHeaderPressed(sessionBox, ListBehaviours::kSessionAmounts,
//                                                      "sessions", Timer3);   // false
//       return true;
//   }
//   void SessionWindow::Timer3_Action() {
//       ListBehaviours::restoreNamedList(gBox, {{"sessions", sessionBox, kSessionAmounts},
//                                               {"flatrate", flatRateListbox, kLedgerAmounts},
//                                               {"payments", paymentsListbox, kLedgerAmounts}});
//   }
//   void SessionWindow::Timer2_Action() {
//       ListBehaviours::fillCopies(sessionBox, kSessionAmounts); ... (the other two lists)
//   }
//   sessionBox->cellKeyDown = [this](int r, int c, QChar k) { return sessionBox_CellKeyDown(r, c, k); };
//   bool SessionWindow::sessionBox_CellKeyDown(int row, int column, QChar key) {
//       return ListBehaviours::cellKeyDown(sessionBox, row, column, key,
//                                          ListBehaviours::sessionsKeys([this] { getGrandTotal(); }));
//   }
//   sessionBox->cellBackgroundPaint = [this](QPainter &p, int r, int c, const QRect &rect) {
//       return ListBehaviours::shadeCell(sessionBox, p, r, c, rect, ListBehaviours::Shading::SelectedColour);
//   };
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ListBox;
class QPainter;
class QRect;
class QTimer;

namespace ListBehaviours {

// ---- amount sort -------------------------------------------------------------
//
// Each money list keeps a hidden, zero-width copy of its amount column in the
// same row (it is saved with the list). The amount sort compares the values
// of the visible amounts, whatever symbol and sign they are written with
// (project/amount_sort_key.h), and leaves every text as it was: the rows move,
// the texts in them do not change.

struct AmountColumns {
    int amount;   // the visible amount column (money text)
    int copy;     // its hidden copy
};
inline constexpr AmountColumns kSessionAmounts{3, 5};       // sessionBox
inline constexpr AmountColumns kLedgerAmounts{1, 3};        // flatRateListbox, paymentsListbox
inline constexpr AmountColumns kProjectListAmounts{5, 9};   // the manager's ProjectListBox

// Makes `column` of the list sort by amount value whenever the list sorts by
// it (the list's own heading sort or sortByColumnText). Nothing visible
// changes. Rows added later need it again; amountHeaderPressed and
// prepareAmountSort call it each time.
void sortColumnByAmount(ListBox *list, int column);

// The steps before the list sorts by its amount column: makes the column
// sort by value and starts `restoringTimer` (may be null) as a one-shot of
// 50 ms. For the manager's gSortProjectAmounts: call this, then sort column 5.
void prepareAmountSort(ListBox *list, const AmountColumns &columns, QTimer *restoringTimer);

// A click on a list's Amount heading: records `boxName` in gBox (when it is
// not null; the manager's list records nothing), prepares the amount sort as
// above and answers false, so the list then sorts by the column itself in its
// usual heading-click manner (a repeated click reverses the direction).
bool amountHeaderPressed(ListBox *list, const AmountColumns &columns, const QString &boxName, QTimer *restoringTimer);

// What the restoring timer does for one list. The visible amount is the one
// that counts: it is never replaced from the copy, so a stale or empty copy
// (read from an older file, say) cannot lose an amount. Each copy cell that
// differs from its visible amount is brought up to date instead.
void restoreAmounts(ListBox *list, const AmountColumns &columns);

// Copies every visible amount into its hidden copy (after a project is
// loaded).
void fillCopies(ListBox *list, const AmountColumns &columns);

// One list a window's restoring timer may restore, by its gBox name.
struct NamedAmountList {
    QString boxName;
    ListBox *list;
    AmountColumns columns;
};
// Restores the list whose name equals `box` (for a project window: "sessions",
// "flatrate", "payments"); any other value, the empty text included, does
// nothing. `box` is not changed.
void restoreNamedList(const QString &box, const QList<NamedAmountList> &lists);

// ---- spreadsheet cell keys ---------------------------------------------------

inline constexpr QChar kKeyTab = QChar(9);
inline constexpr QChar kKeyUp = QChar(30);
inline constexpr QChar kKeyDown = QChar(31);
inline constexpr QChar kKeyGrandTotal = QChar(24);

struct CellKeyRules {
    // The Tab chain: column -> the next column of the same row. A column not
    // in the chain keeps the editor where it is.
    QHash<int, int> tabNext;
    // When set, the key with code 24 calls this first; the key then goes on
    // like any other key (to the editor).
    std::function<void()> onCode24;
    // When set, Tab in `focusFromColumn` moves the keyboard focus to this
    // widget (the manager's client list: Last Name -> clientEmail).
    QPointer<QWidget> focusWidget;
    int focusFromColumn = -1;
};

// sessionBox: Date -> Time -> Rate -> Amount -> Description; code 24 first
// calls `grandTotal` (the window's getGrandTotal).
CellKeyRules sessionsKeys(std::function<void()> grandTotal);
// flatRateListbox, paymentsListbox: Date -> Amount -> Description.
CellKeyRules ledgerKeys();
// clientListbox: Company -> First Name -> Last Name -> the e-mail field.
CellKeyRules clientKeys(QWidget *emailField);

// A key pressed in an open cell editor (ListBox::cellKeyDown). The row being
// edited counts as the selected row; when none is being edited the list's
// selected row is used. Up (30) / Down (31): the editor moves to the same
// column of the row above / below when there is one (Down with no row at all
// selected goes to the first row); its text is selected; true. No row
// selected: false. Tab (9): the editor moves along the chain (or the focus
// moves on, see CellKeyRules); its text is selected; true. Any other key:
// false, the editor handles it.
bool cellKeyDown(ListBox *list, int row, int column, QChar key, const CellKeyRules &rules);

// Selects the whole text of the list's open cell editor; nothing when none is
// open.
void selectEditorText(ListBox *list);

// ---- row shading -------------------------------------------------------------

inline const QColor kSelectedRowColour{63, 168, 218};
inline const QColor kEvenRowColour{241, 245, 250};
inline const QColor kOddRowColour{255, 255, 255};

enum class Shading {
    // sessionBox, flatRateListbox, paymentsListbox, resourceListbox: the
    // selected row is painted kSelectedRowColour and the answer is true.
    SelectedColour,
    // clientListbox: alternating colours only; answer false, so the list
    // draws its own selection highlight.
    Alternating,
    // ProjectListBox: as Alternating, and the drawing colour is set to white
    // after a cell of column 0 is filled.
    AlternatingWhiteAfterColumn0,
};

// The colour a row is filled with: rows 0, 2, 4 ... kEvenRowColour, the
// others white; a selected row kSelectedRowColour when `selectedColour`.
QColor rowColour(int row, bool selected, bool selectedColour);

// Fills `rect` for the cell and answers as the style says (true: the cell's
// background, selection included, is painted completely).
bool shadeCell(const ListBox *list, QPainter &painter, int row, int column, const QRect &rect, Shading style);

// Sets the list's cellBackgroundPaint hook to shadeCell with `style`, for a
// window that needs nothing else in its paint handler.
void installShading(ListBox *list, Shading style);

}
