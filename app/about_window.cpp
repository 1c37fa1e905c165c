/*
 * Builds a small fixed-size window with a picture, the product name and the version text. The
 * constructor places the controls, runs both open steps itself and centres the window last, so the
 * content is complete before the window is first shown. Each show then sets the title of the
 * native window.
 */
#include "app/about_window.h"

#include "app/canvas.h"
#include "app/centred.h"
#include "app/form.h"
#include "app/main_menu_bar.h"
#include "app/pictures.h"
#include "app/product.h"

#include <QLabel>
#include <QWindow>

AboutWindow::AboutWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(QString());
    setFixedSize(428, 168);
    // Equal to the fixed size, so Form uses the rectangles below exactly as given.
    Form::setDesignSize(this, {428, 168});

    Canvas1 = Form::place(new Canvas(this), "Canvas1", {27, 16, 132, 132});
    // The canvas keeps only the pointer, so the picture has to outlive this window.
    Canvas1->setBackdrop(Pictures::HourloomIconNoComputer22());

    // The caption is replaced by AppNameLabel_Open() before the constructor ends.
    AppNameLabel = Form::label(this, "AppNameLabel", {163, 33, 245, 56}, Form::LT, QStringLiteral("App Name"));
    AppNameLabel->setFont(Form::font(QStringLiteral("System"), 32));
    AppNameLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    AppNameLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette black = AppNameLabel->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    AppNameLabel->setPalette(black);

    Label2 = Form::label(this, "Label2", {183, 112, 200, 20}, Form::LT, QLatin1String(Product::kVersionText));
    Label2->setFont(Form::font(QStringLiteral("Verdana"), 12));
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    Label2->setTextInteractionFlags(Qt::NoTextInteraction);
    QPalette grey = Label2->palette();
    grey.setColor(QPalette::WindowText, QColor(76, 76, 76));
    Label2->setPalette(grey);

    // No menu bar here, but Quit works from this window too.
    addAction(MainMenuBar::item(QStringLiteral("FileQuit")));

    AppNameLabel_Open();
    Event_Open();
    // Centring works from the current frame size, so it has to follow setFixedSize().
    centreOnMainScreen(this);
}

void AboutWindow::AppNameLabel_Open()
{
    AppNameLabel->setText(QLatin1String(Product::kName));
}

void AboutWindow::Event_Open() {}

// Done here because windowHandle() may still be null in the constructor.
void AboutWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The title bar stays empty: a window without a title would otherwise be
    // given the application's name by the window system. The widget's own
    // title stays empty.
    if (QWindow *native = windowHandle())
        native->setTitle(QStringLiteral(" "));
}
