#pragma once
// Data files that this program reads whole and writes whole while another
// computer may use the same folder (the clients file, the preferences): a
// write goes only over the version this program read or last wrote. A
// version changed elsewhere since is first kept in "Other versions" in the
// data folder, where project files changed elsewhere are kept too, and the
// caller tells the user where.
#include "app/safe_file.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// What this program knows of one such file.
struct FileVersion {
    bool known = false;   // read, found missing or written in this run
    QByteArray read;      // what the file held then (empty when it was missing)
    QByteArray mine;      // what this program writes while nothing changed here since
    // What `read` holds that writing `mine` would not give back (bytes that
    // are not UTF-8, fields beyond the columns, ...): before the file is
    // first written over, it is kept as it was.
    QStringList unplaced;
    void remember(const QByteArray &onDisk, const QByteArray &ours, const QStringList &notWrittenBack = {})
    {
        known = true;
        read = onDisk;
        mine = ours;
        unplaced = notWrittenBack;
    }
    void forget() { *this = FileVersion(); }
};

struct VersionedWrite {
    enum Outcome {
        Written,      // the file holds the bytes now
        Unchanged,    // it held them already: nothing was written
        KeptTheirs,   // changed elsewhere, and nothing changed here since: left as it is
        KeptAsItIs,   // holds what this program cannot write back, and nothing changed here since: left as it is
        Failed,       // nothing was written; `error` says why (empty while quitting)
    };
    Outcome outcome = Failed;
    QString error;
    QString otherVersion;   // Written over a version changed elsewhere: where that version is kept
    QString keptAsItWas;    // Written over a version holding what it could not write back: where that is kept
    QStringList unplaced;   // with keptAsItWas: what that version held
    bool ok() const { return outcome != Failed; }
};

namespace VersionedFile {

// "Other versions" in the data folder; empty while there is none.
QString otherVersionsFolder();

// How a write treats a version changed elsewhere when this program's bytes
// are still those it read or last wrote.
enum class Unchanged {
    KeepTheirs,   // a write of its own accord (quitting, a tab change): the other version stays
    WriteMine,    // the user asked to save: the other version is kept aside and ours written
};

// Writes `bytes` as the file at `path` through the checked writer
// (ListFile::writeFile: nothing while quitting, nothing over a file that
// could not be read). When the file changed since `version` was taken, that
// version is first kept in otherVersionsFolder(); when it cannot be kept,
// nothing is written. A file that still holds what `version.unplaced` names
// is left as it is while the bytes are those of `version.mine` (unless the
// user asked to save), and otherwise kept as it was in otherVersionsFolder()
// before it is first written over. `version` follows what was written.
VersionedWrite write(const QString &path, const QByteArray &bytes, FileVersion &version,
                     Unchanged unchanged = Unchanged::KeepTheirs);

// Puts `bytes` in place of the file at `path` in one step that loses no
// version another computer puts there meanwhile (SafeFile::exchange): what
// the new file took the place of is compared with `expected`, the version
// the caller checked (none: the file was missing), and when it is another
// it is kept in `folder` as a version changed elsewhere (`otherVersion`
// says where). When it cannot be kept, it is put back and nothing is
// written. Ok when the file now holds the bytes.
SafeFile::Result swapIn(const QString &path, const QByteArray &bytes, const QByteArray *expected, const QString &folder,
                        QString *otherVersion);

// The file `outgoing`, a hidden name that a version of `fileName` was just
// given (a swap, a removal), is removed when it holds `expected`, the
// version checked; otherwise it is kept in `folder` as a version changed
// elsewhere (`otherVersion` says where). False when it could not be kept
// (`error` says why): it is then still at `outgoing`.
bool settleOutgoing(const QString &outgoing, const QString &fileName, const QByteArray *expected, const QString &folder,
                    QString *otherVersion, QString *error);

// Keeps `bytes`, content of the file `fileName` that this program will not
// show or write back (left by another program, say), as a new file in
// `folder` (made when missing) named "<fileName> (<why> <time>)", with a
// name longer than 180 bytes shortened first, never by half a letter. Its
// path; empty when it could not be kept (`error` says why).
QString keepOtherVersion(const QString &folder, const QString &fileName, const QByteArray &bytes, QString *error,
                         const QString &why = QStringLiteral("changed elsewhere"));

}
