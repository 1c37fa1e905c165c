#include "app/single_window.h"
#include "manager/manager_window.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    single<managerWindow>()->show();
    return app.exec();
}
