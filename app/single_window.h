#pragma once
// Windows that exist at most once, reached by their class. Naming one with
// single<T>() creates it (hidden) when it does not exist; exists<T>() asks
// without creating. Such windows delete themselves when closed, so the next
// single<T>() makes a new one.
#include <QPointer>
#include <QWidget>

namespace SingleWindow {
template <class W>
QPointer<W> &slot()
{
    static QPointer<W> p;
    return p;
}
}

template <class W>
W *single()
{
    QPointer<W> &p = SingleWindow::slot<W>();
    if (!p) {
        p = new W();
        p->setAttribute(Qt::WA_DeleteOnClose, true);
    }
    return p.data();
}

template <class W>
bool exists()
{
    return !SingleWindow::slot<W>().isNull();
}

template <class W>
W *existing()
{
    return SingleWindow::slot<W>().data();
}
