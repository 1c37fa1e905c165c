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

// UTF-8 as RFC 3629 has it: no overlong form, no surrogate, nothing past
// U+10FFFF, no sequence cut short.
inline bool isUtf8(const QByteArray &bytes)
{
    qsizetype i = 0;
    const qsizetype n = bytes.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(bytes.at(i));
        int follow = 0;
        char32_t code = 0, least = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            follow = 1, code = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            follow = 2, code = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            follow = 3, code = b & 0x07, least = 0x10000;
        } else {
            return false;
        }
        if (i + follow >= n)
            return false;
        for (int k = 1; k <= follow; ++k) {
            const auto c = static_cast<unsigned char>(bytes.at(i + k));
            if ((c & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (c & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += follow + 1;
    }
    return true;
}

// The lines of the bytes, each with its line end ("\n", "\r\n", "\r"; none
// for a last line without one).
inline QList<QByteArray> linesOf(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    QByteArray line;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        line += bytes.at(i);
        const bool crlf = bytes.at(i) == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n';
        if (crlf)
            line += bytes.at(++i);
        if (crlf || bytes.at(i) == '\n' || bytes.at(i) == '\r')
            lines << std::exchange(line, QByteArray());
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// True when the line (its end included) is a row of `fields` fields as the
// list files write one: UTF-8, ended by "\n" alone, every field followed by
// "@#@", and no other "@#" anywhere (a field holding one is written with a
// mark of its own).
inline bool isWrittenRow(const QByteArray &line, int fields)
{
    if (!line.endsWith("@#@\n") || line.count('\r') || line.count('\n') != 1 || !isUtf8(line))
        return false;
    qsizetype separators = 0;
    for (qsizetype i = line.indexOf("@#@"); i >= 0; i = line.indexOf("@#@", i + 3))
        ++separators;
    return separators == fields && line.count("@#") == fields;
}

// The lines of `in` that must come back in the written file, in order: the
// lines the reader did not name, and lines `mustStay` says are in the
// writer's own form (a last line that only lacks its line end given one).
// Fails when one of them does not come back, or the reader names a line
// that is not there.
template <typename MustStay>
void expectLinesBack(const QList<QByteArray> &in, const QList<QByteArray> &out, const QList<int> &named,
                     MustStay mustStay, qsizetype *matched = nullptr)
{
    for (int n : named)
        expect(n >= 1 && n <= in.size(), "the lines named are lines of the file");
    qsizetype next = 0, found = 0;
    for (qsizetype n = 0; n < in.size(); ++n) {
        QByteArray line = in.at(n);
        if (n + 1 == in.size() && !line.endsWith('\n') && !line.endsWith('\r') && mustStay(n, line + '\n'))
            line += '\n';
        else if (named.contains(int(n + 1)) && !mustStay(n, line))
            continue;
        while (next < out.size() && out.at(next) != line)
            ++next;
        if (next == out.size()) {
            std::fprintf(stderr, "line %lld does not come back%s\n", static_cast<long long>(n + 1),
                         named.contains(int(n + 1)) ? " (the reader named it, but it is in the writer's form)" : "");
            expectSame(line, QByteArray(), "a line that must come back");
        }
        ++next;
        ++found;
    }
    if (matched)
        *matched = found;
}

}
