#pragma once
// Building a window's controls from its control table: one call per control
// with its name, rectangle (in the parent's designer coordinates), anchors
// and caption. Anchored controls keep their distances to the named edges of
// their parent when the parent is resized.
#include <QFlags>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

class QWidget;
class QLabel;
class QPushButton;
class QLineEdit;
class QTextEdit;
class QCheckBox;
class QRadioButton;
class QComboBox;
class QGroupBox;
class QFont;

namespace Form {

enum class Anchor { None = 0, Left = 1, Top = 2, Right = 4, Bottom = 8 };
Q_DECLARE_FLAGS(Anchors, Anchor)
Q_DECLARE_OPERATORS_FOR_FLAGS(Anchors)

inline constexpr Anchors LT = Anchors(Anchor::Left) | Anchor::Top;
inline constexpr Anchors LTR = LT | Anchor::Right;
inline constexpr Anchors LTRB = LTR | Anchor::Bottom;
inline constexpr Anchors TR = Anchors(Anchor::Top) | Anchor::Right;
inline constexpr Anchors LB = Anchors(Anchor::Left) | Anchor::Bottom;
inline constexpr Anchors RB = Anchors(Anchor::Right) | Anchor::Bottom;
inline constexpr Anchors LRB = Anchors(Anchor::Left) | Anchor::Right | Anchor::Bottom;
inline constexpr Anchors LTB = LT | Anchor::Bottom;

// The designer size of a parent: the size against which the rectangles of
// its children are given. Call before placing children on it.
void setDesignSize(QWidget *parent, QSize size);

// Names the control, puts it at rect and keeps its anchors from now on.
template <class W>
W *place(W *w, const char *name, QRect rect, Anchors anchors = LT);
void placeWidget(QWidget *w, const char *name, QRect rect, Anchors anchors);

template <class W>
W *place(W *w, const char *name, QRect rect, Anchors anchors)
{
    placeWidget(w, name, rect, anchors);
    return w;
}

// Moves a placed control to another rectangle (in its parent's designer
// coordinates); its anchors stay as they were.
void setDesignRect(QWidget *w, QRect rect);
// A placed control's rectangle in its parent's designer coordinates.
QRect designRect(const QWidget *w);

QLabel *label(QWidget *parent, const char *name, QRect rect, Anchors anchors, const QString &text);
QPushButton *pushButton(QWidget *parent, const char *name, QRect rect, Anchors anchors, const QString &caption);
// A text field takes text of any length.
QLineEdit *textField(QWidget *parent, const char *name, QRect rect, Anchors anchors, const QString &text = {});
QTextEdit *textArea(QWidget *parent, const char *name, QRect rect, Anchors anchors, const QString &text = {});
QCheckBox *checkBox(QWidget *parent, const char *name, QRect rect, Anchors anchors, const QString &caption);
QRadioButton *radioButton(QWidget *parent, const char *name, QRect rect, Anchors anchors, const QString &caption);
QComboBox *popupMenu(QWidget *parent, const char *name, QRect rect, Anchors anchors, const QStringList &items = {});
QGroupBox *groupBox(QWidget *parent, const char *name, QRect rect, Anchors anchors, const QString &caption);

// A text area's plain text gives some characters back otherwise than they
// were put in (a no-break space as a blank, a line or paragraph separator as
// a line end). KeptText keeps the text a program put into an area, so that
// text the user did not edit is taken as it was, character for character.
class KeptText {
public:
    // Puts `shown` into the area as plain text; `kept` is what stands for it
    // while the area shows it unedited (the text `shown` was made from).
    void show(QTextEdit *area, const QString &shown, const QString &kept);
    // True while the area's plain text is still what show() put there.
    bool unedited(const QTextEdit *area) const;
    const QString &kept() const { return m_kept; }

private:
    QString m_shown;   // the area's plain text after show()
    QString m_kept;
};

// A text area's text with every line end as "\n" (also one typed as a line
// separator), its no-break spaces kept, which its plain text gives as blanks.
QString plainText(const QTextEdit *area);

// The keys of a dialog: Return presses `defaultButton` (while it is enabled)
// and Escape presses `cancelButton`, wherever in the window the focus is,
// except where the focused control takes the key itself (a line break in a
// text area, Return on another focused push button). The default button is
// drawn as such.
void setDialogButtons(QWidget *window, QPushButton *defaultButton, QPushButton *cancelButton);

// A form's font: family and size in points of the form's coordinates (one
// point is one unit of the control rectangles). The family "System" is the
// toolkit's own font.
QFont font(const QString &family, int points, bool bold = false);

}
