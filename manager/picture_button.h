#pragma once
// The picture button: a transparent canvas showing a picture that acts when
// the mouse button is released over it. It shows its normal picture, and its
// pressed picture while it is pressed (the two delete buttons also use the
// pressed picture as their disabled look). Pressing, leaving and releasing
// are reported to the owning window through the three hooks; the rules that
// the manager's buttons share are the press / leave / release helpers below.
//
// Which picture is shown is kept as the button's own record, so the answers
// stay right even when a picture could not be loaded (both pointers nullptr).
#include <QColor>
#include <QWidget>

#include <functional>

class QPainter;
class QPixmap;

class PictureButton : public QWidget {
    Q_OBJECT
public:
    PictureButton(QWidget *parent, const QPixmap *normal, const QPixmap *pressed, bool *flag,
                  bool startPressed = false);

    // ---- the picture shown ------------------------------------------------------
    const QPixmap *backdrop() const;   // the picture shown, by identity
    bool showsPressed() const { return m_pressedShown; }
    bool showsNormal() const { return !m_pressedShown; }
    void showNormal();
    void showPressed();

    // Pictures may arrive after the button was built (the resources are
    // looked for again at each use).
    void setPictures(const QPixmap *normal, const QPixmap *pressed);
    const QPixmap *normalPicture() const { return m_normal; }
    const QPixmap *pressedPicture() const { return m_pressed; }
    // Drawn when the picture is missing: a glyph on a small round face.
    void setFallbackGlyph(const QString &glyph, const QColor &colour);

    bool *flag() const { return m_flag; }

    // ---- the shared rules of the manager's buttons --------------------------------
    // Press: a button showing its pressed picture stays as it is (a disabled
    // delete button); otherwise it shows the pressed picture and its flag
    // becomes true. Always claims the press.
    bool pressRule();
    // Leave: a pressed button whose flag is set shows its normal picture
    // again; the flag becomes false in every case.
    void leaveRule();
    // Plain release: normal picture; the action runs when the flag is set.
    void plainRelease(const std::function<void()> &action);
    // Delete release: nothing when the normal picture shows (the press was
    // cancelled); otherwise the action runs, whatever the flag.
    void deleteRelease(const std::function<void()> &action);
    // Guarded release: nothing at all while the flag is false; otherwise
    // normal picture and the action.
    void guardedRelease(const std::function<void()> &action);

    // ---- hooks (set by the window) ------------------------------------------------
    std::function<bool(int x, int y)> mouseDown;   // true claims the release
    std::function<void()> mouseExit;
    std::function<void(int x, int y)> mouseUp;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void pointerLeft();
    void drawGlyph(QPainter &painter);
    const QPixmap *m_normal;
    const QPixmap *m_pressed;
    bool *m_flag;
    bool m_pressedShown = false;
    bool m_claimed = false;   // the press was claimed; its release comes here
    bool m_inside = false;    // the pointer is over the button
    QString m_glyph;
    QColor m_glyphColour;
};
