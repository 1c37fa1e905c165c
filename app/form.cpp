#include "app/form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVariant>

#include <limits>

namespace Form {
namespace {

const char *kDesign = "hlDesignSize";
const char *kRect = "hlDesignRect";
const char *kAnchors = "hlAnchors";

// Without a stored design size the current size stands in. The gaps then grow with the parent, so
// children keep their rectangles instead of following its edges.
QSize designSizeOf(QWidget *parent)
{
    const QVariant v = parent->property(kDesign);
    if (v.isValid())
        return v.toSize();
    return parent->size();
}

// Works from the stored rectangle, not the current geometry, so repeated resizes do not add up
// errors. Example: design width 400, child x 300 and width 80, so the right gap is 20. At width
// 500, Right alone gives x = 500 - 20 - 80 = 400; Left with Right gives width 500 - 300 - 20 =
// 180.
void layoutChild(QWidget *child, QSize now)
{
    const QVariant rv = child->property(kRect);
    // The filter visits every child widget; those not placed through Form have no rectangle and
    // are left alone.
    if (!rv.isValid() || !child->parentWidget())
        return;
    const QRect r = rv.toRect();
    const Anchors a = Anchors::fromInt(child->property(kAnchors).toInt());
    const QSize design = designSizeOf(child->parentWidget());
    const int rightGap = design.width() - (r.x() + r.width());
    const int bottomGap = design.height() - (r.y() + r.height());

    // With Left alone or no horizontal anchor, both values stay as designed.
    int x = r.x(), w = r.width();
    if (a.testFlag(Anchor::Left) && a.testFlag(Anchor::Right))
        w = qMax(0, now.width() - r.x() - rightGap);
    else if (a.testFlag(Anchor::Right))
        x = now.width() - rightGap - r.width();
    // Same rules for the vertical axis, with Top and Bottom.
    int y = r.y(), h = r.height();
    if (a.testFlag(Anchor::Top) && a.testFlag(Anchor::Bottom))
        h = qMax(0, now.height() - r.y() - bottomGap);
    else if (a.testFlag(Anchor::Bottom))
        y = now.height() - bottomGap - r.height();
    child->setGeometry(x, y, w, h);
}

class AnchorKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize) {
            auto *parent = static_cast<QWidget *>(watched);
            for (QObject *o : parent->children())
                if (auto *w = qobject_cast<QWidget *>(o))
                    layoutChild(w, parent->size());
        }
        // False lets the parent still handle the event itself.
        return false;
    }
};

// The property marks a parent that already has its filter; a second one would lay out the children
// twice per resize. The parent owns the filter, so both go together.
void ensureKeeper(QWidget *parent)
{
    if (parent->property("hlKeeper").toBool())
        return;
    parent->setProperty("hlKeeper", true);
    parent->installEventFilter(new AnchorKeeper(parent));
}

}

// Only records the size; children already placed are not moved until the next resize.
void setDesignSize(QWidget *parent, QSize size)
{
    parent->setProperty(kDesign, size);
}

namespace {
// Sees the keys that reach the window itself: those its focused control
// left alone.
class DialogKeys : public QObject {
public:
    DialogKeys(QWidget *window, QPushButton *defaultButton, QPushButton *cancelButton)
        : QObject(window), m_window(window), m_default(defaultButton), m_cancel(cancelButton)
    {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_window || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (auto *focused = qobject_cast<QPushButton *>(m_window->focusWidget());
                focused && focused != m_default && focused->isEnabled() && focused->isVisible()) {
                focused->click();
                return true;
            }
            press(m_default);
            return true;
        case Qt::Key_Escape:
            press(m_cancel);
            return true;
        default:
            return false;
        }
    }

private:
    static void press(QPushButton *button)
    {
        if (button && button->isEnabled() && button->isVisible())
            button->click();
    }
    QWidget *m_window;
    QPointer<QPushButton> m_default;
    QPointer<QPushButton> m_cancel;
};
}

void setDialogButtons(QWidget *window, QPushButton *defaultButton, QPushButton *cancelButton)
{
    if (!window)
        return;
    if (defaultButton)
        defaultButton->setDefault(true);
    new DialogKeys(window, defaultButton, cancelButton);
}

QRect designRect(const QWidget *w)
{
    const QVariant r = w->property(kRect);
    return r.isValid() ? r.toRect() : w->geometry();
}

void setDesignRect(QWidget *w, QRect rect)
{
    const QByteArray name = w->objectName().toLatin1();
    placeWidget(w, name.constData(), rect, Anchors::fromInt(w->property(kAnchors).toInt()));
}

void placeWidget(QWidget *w, const char *name, QRect rect, Anchors anchors)
{
    w->setObjectName(QString::fromLatin1(name));
    // Stored before any geometry is set, because layoutChild() reads both properties back.
    w->setProperty(kRect, rect);
    w->setProperty(kAnchors, anchors.toInt());
    if (QWidget *parent = w->parentWidget()) {
        ensureKeeper(parent);
        const QSize design = designSizeOf(parent);
        // A parent already resized away from its design size places the
        // child as its anchors say; otherwise the rectangle stands as given.
        if (parent->size() != design && parent->testAttribute(Qt::WA_Resized))
            layoutChild(w, parent->size());
        else
            w->setGeometry(rect);
    } else {
        w->setGeometry(rect);
    }
}

QLabel *label(QWidget *parent, const char *name, QRect rect, Anchors anchors, const QString &text)
{
    return place(new QLabel(text, parent), name, rect, anchors);
}

QPushButton *pushButton(QWidget *parent, const char *name, QRect rect, Anchors anchors, const QString &caption)
{
    return place(new QPushButton(caption, parent), name, rect, anchors);
}

QLineEdit *textField(QWidget *parent, const char *name, QRect rect, Anchors anchors, const QString &text)
{
    auto *field = new QLineEdit(parent);
    // Qt's default length limit (32767) would cut longer text as it is set.
    field->setMaxLength(std::numeric_limits<int>::max());
    field->setText(text);
    return place(field, name, rect, anchors);
}

QTextEdit *textArea(QWidget *parent, const char *name, QRect rect, Anchors anchors, const QString &text)
{
    auto *t = new QTextEdit(parent);
    // Pasted text loses its formatting, so the area holds plain text only.
    t->setAcceptRichText(false);
    t->setPlainText(text);
    return place(t, name, rect, anchors);
}

void KeptText::show(QTextEdit *area, const QString &shown, const QString &kept)
{
    // Known before the area is set, whose change signal asks unedited().
    QTextDocument document;
    document.setPlainText(shown);
    m_shown = document.toPlainText();
    m_kept = kept;
    area->setPlainText(shown);
}

bool KeptText::unedited(const QTextEdit *area) const
{
    return area->toPlainText() == m_shown;
}

QString plainText(const QTextEdit *area)
{
    QString text = area->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

QCheckBox *checkBox(QWidget *parent, const char *name, QRect rect, Anchors anchors, const QString &caption)
{
    return place(new QCheckBox(caption, parent), name, rect, anchors);
}

QRadioButton *radioButton(QWidget *parent, const char *name, QRect rect, Anchors anchors, const QString &caption)
{
    return place(new QRadioButton(caption, parent), name, rect, anchors);
}

QComboBox *popupMenu(QWidget *parent, const char *name, QRect rect, Anchors anchors, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->addItems(items);
    return place(c, name, rect, anchors);
}

QGroupBox *groupBox(QWidget *parent, const char *name, QRect rect, Anchors anchors, const QString &caption)
{
    return place(new QGroupBox(caption, parent), name, rect, anchors);
}

QFont font(const QString &family, int points, bool bold)
{
    // "System" in any letter case, or an empty family, keeps the application's font; another
    // family gets the application's as its fallback.
    QFont f = QApplication::font();
    if (family.compare(QLatin1String("System"), Qt::CaseInsensitive) != 0 && !family.isEmpty())
        f.setFamilies({family, QApplication::font().family()});
    // `points` is applied as pixels, so the size does not vary with the screen's resolution
    // setting.
    f.setPixelSize(points);
    f.setBold(bold);
    return f;
}

}
