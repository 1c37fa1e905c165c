#pragma once
// What the fuzz targets share: the input as text, and a check that stops
// the run (so that libFuzzer keeps the input) with both sides printed when
// a read, write, read round trip does not give the same data back.
#include <QByteArray>
#include <QDebug>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Fuzz {

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

template <typename A, typename B>
void expectSame(const A &first, const B &again, const char *what)
{
    if (first == again)
        return;
    std::fprintf(stderr, "round trip broken: %s\n", what);
    qWarning() << "first read: " << first;
    qWarning() << "second read:" << again;
    std::abort();
}

inline void expect(bool condition, const char *what)
{
    if (condition)
        return;
    std::fprintf(stderr, "property broken: %s\n", what);
    std::abort();
}

}
