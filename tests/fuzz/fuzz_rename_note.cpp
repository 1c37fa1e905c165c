// The rename note and the start-up step that finishes a cut-off rename,
// over a small folder built from the input: project files whole, cut off
// or of any bytes, files that are no projects, hidden leftovers of saves,
// links, second names of one file and folders, and a note of two names
// from that folder or of any bytes.
//
// Property: nothing that is not a finished rename is ever removed. Every
// item of the folder keeps its kind, its bytes (a link its target, a file
// its inode); the one exception is the item the note names first, and
// only when the note is exactly "<previous>\n<new>\n", both names are
// project file names, the new one is a plain file whose content ends as a
// whole project does (its last "#####" is its last line but one) and the
// previous name is no second name of that file. The note itself is
// removed only when the rename is finished or its new file was never put
// in place; otherwise it is kept, as it was or set aside, its bytes
// unchanged. A second start finds no note to act on.
#include "ledger/project_file.h"
#include "tests/fuzz/fuzz_check.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char *const kPool[] = {
    "0|2024-03-05|Acme|Website|100001",
    "2|2024-03-05|Acme|Website|100001",
    "4|2024-01-01|Other|Shop|7",
    "notes.txt",
    ".2|2024-03-05|Acme|Website|100001.Ab3xY9.hourloom-save",
    "sub",
};
constexpr int kPoolSize = int(sizeof kPool / sizeof *kPool);
const QByteArray kNote = ".hourloom-rename";

QByteArray wholeProject(int which)
{
    ProjectData p;
    p.status = which % 5;
    p.number = "100001";
    p.grandTotal = "$10.00";
    p.rate = "50.00";
    if (which & 1) {
        p.sessions << QStringList{"2024-03-05", "01:00", "50.00", "$50.00", "Logo", "$50.00"};
        p.statusHistory << QStringList{"2024-03-05", "In Progress"};
        p.notes = "Call first";
        p.resources << QStringList{"Brief.pdf", "/tmp/Brief.pdf"};
    }
    return serializeProject(p);
}

struct Item {
    char kind = 0;        // 'f' file, 'l' link, 'd' folder
    QByteArray content;   // a file's bytes, a link's target
    ino_t inode = 0;
    dev_t device = 0;
    bool operator==(const Item &) const = default;
};

QMap<QByteArray, Item> snapshot(const QByteArray &folder)
{
    QMap<QByteArray, Item> items;
    DIR *dir = ::opendir(folder.constData());
    Fuzz::expect(dir != nullptr, "the scratch folder can be listed");
    while (const dirent *e = ::readdir(dir)) {
        const QByteArray name = e->d_name;
        if (name == "." || name == "..")
            continue;
        const QByteArray path = folder + '/' + name;
        struct stat st;
        Fuzz::expect(::lstat(path.constData(), &st) == 0, "an item listed can be looked at");
        Item item;
        item.inode = st.st_ino;
        item.device = st.st_dev;
        if (S_ISLNK(st.st_mode)) {
            item.kind = 'l';
            char target[4096];
            const ssize_t n = ::readlink(path.constData(), target, sizeof target);
            item.content = QByteArray(target, n > 0 ? int(n) : 0);
        } else if (S_ISDIR(st.st_mode)) {
            item.kind = 'd';
        } else {
            item.kind = 'f';
            QFile f(QFile::decodeName(path));
            if (f.open(QIODevice::ReadOnly))
                item.content = f.readAll();
        }
        items.insert(name, item);
    }
    ::closedir(dir);
    return items;
}

// The input read from the front, a byte at a time, so that a seed can be
// written by hand: a choice is one byte (0 past the end), a text a length
// byte and that many bytes.
class Input {
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    int pick(int count) { return m_at < m_size ? m_data[m_at++] % count : 0; }
    QByteArray text()
    {
        const size_t n = std::min<size_t>(size_t(pick(256)), m_size - m_at);
        const QByteArray bytes(reinterpret_cast<const char *>(m_data + m_at), qsizetype(n));
        m_at += n;
        return bytes;
    }
    QByteArray rest()
    {
        const QByteArray bytes(reinterpret_cast<const char *>(m_data + m_at), qsizetype(m_size - m_at));
        m_at = m_size;
        return bytes;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

bool projectName(const QByteArray &name)
{
    for (int i = 0; i < 3; ++i)   // the pool's project names
        if (name == kPool[i])
            return true;
    return false;
}

// Ends as every project file does: its last "#####" is its last line but one.
bool endsWhole(const QByteArray &content)
{
    if (!content.endsWith('\n'))
        return false;
    const QList<QByteArray> lines = content.first(content.size() - 1).split('\n');
    return lines.size() >= 8 && lines.at(lines.size() - 2) == "#####";
}

void put(const QByteArray &path, const QByteArray &bytes)
{
    QFile f(QFile::decodeName(path));
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

void removeAll(const QByteArray &folder)
{
    QDir(QFile::decodeName(folder)).removeRecursively();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in(data, size);
    const char *tmp = std::getenv("TMPDIR");
    QByteArray folder = QByteArray(tmp && *tmp ? tmp : "/tmp") + "/hourloom-fuzz-rename-XXXXXX";
    Fuzz::expect(::mkdtemp(folder.data()) != nullptr, "a scratch folder can be made");

    // The folder's items, in the pool's order (a second name needs its file first).
    for (int i = 0; i < kPoolSize; ++i) {
        const QByteArray path = folder + '/' + kPool[i];
        const int kind = in.pick(8);
        const int other = in.pick(kPoolSize);
        switch (kind) {
        case 0:
            break;   // none
        case 1:
        case 2: {
            put(path, wholeProject(in.pick(256)));
            break;
        }
        case 3: {   // cut off anywhere
            const QByteArray whole = wholeProject(in.pick(256));
            put(path, whole.left(in.pick(int(whole.size()))));
            break;
        }
        case 4: {
            put(path, in.text());
            break;
        }
        case 5:
            ::symlink(in.pick(2) ? kPool[other] : (folder + '/' + kPool[other]).constData(), path.constData());
            break;
        case 6:
            ::link((folder + '/' + kPool[other]).constData(), path.constData());
            break;
        case 7:
            ::mkdir(path.constData(), 0700);
            break;
        }
    }

    // The note: two names of the folder, as a save writes them or nearly,
    // or any bytes, or a link, or none.
    const QByteArray notePath = folder + '/' + kNote;
    switch (in.pick(4)) {
    case 0: {
        const char *previous = kPool[in.pick(kPoolSize)];
        const char *renamed = kPool[in.pick(kPoolSize)];
        QByteArray note = QByteArray(previous) + '\n' + renamed;
        switch (in.pick(4)) {
        case 0:
        case 1:
            note += '\n';
            break;
        case 2: {
            const char *third = kPool[in.pick(kPoolSize)];
            note += "\n" + QByteArray(third) + '\n';
            break;
        }
        default:
            break;
        }
        put(notePath, note);
        break;
    }
    case 1: {
        put(notePath, in.rest());
        break;
    }
    case 2:
        ::symlink(kPool[in.pick(kPoolSize)], notePath.constData());
        break;
    default:
        break;
    }

    QMap<QByteArray, Item> before = snapshot(folder);
    const Item note = before.take(kNote);
    const bool hadNote = note.kind != 0;

    // What a finished rename may remove: the previous name, nothing else.
    QByteArray removable;
    bool renamedMissing = false, previousMissing = false;
    if (note.kind == 'f' && note.content.endsWith('\n') && note.content.count('\n') == 2) {
        const QList<QByteArray> names = note.content.split('\n');
        const QByteArray &previous = names.at(0), &renamed = names.at(1);
        struct stat st;
        renamedMissing =
            !renamed.isEmpty() && !renamed.contains('/') && ::lstat((folder + '/' + renamed).constData(), &st) != 0;
        previousMissing =
            !previous.isEmpty() && !previous.contains('/') && ::lstat((folder + '/' + previous).constData(), &st) != 0;
        if (projectName(previous) && projectName(renamed) && previous != renamed) {
            const auto r = before.constFind(renamed);
            struct stat target;
            const bool sameFile = r != before.constEnd() && ::stat((folder + '/' + previous).constData(), &target) == 0
                && target.st_ino == r->inode && target.st_dev == r->device;
            if (r != before.constEnd() && r->kind == 'f' && endsWhole(r->content) && !sameFile)
                removable = previous;
        }
    }

    const RenameNoteOutcome outcome = finishInterruptedRename(QFile::decodeName(folder));

    QMap<QByteArray, Item> after = snapshot(folder);
    const Item noteAfter = after.take(kNote);
    QList<Item> setAside;
    for (auto it = after.begin(); it != after.end();) {
        if (it.key().startsWith(kNote + " set aside ")) {
            setAside << it.value();
            it = after.erase(it);
        } else {
            ++it;
        }
    }
    if (!removable.isEmpty() && !after.contains(removable))
        before.remove(removable);
    Fuzz::expect(after == before, "nothing but a finished rename's previous file is removed or changed");

    // The note: kept as it was, set aside whole, or gone with the rename.
    const bool gone = noteAfter.kind == 0 && setAside.isEmpty();
    if (gone && hadNote)
        Fuzz::expect(outcome == RenameNoteOutcome::Finished || outcome == RenameNoteOutcome::NotNeeded,
                     "the note goes only with a finished or unneeded rename");
    if (outcome == RenameNoteOutcome::Finished)
        Fuzz::expect(!removable.isEmpty() || previousMissing, "a rename is finished only when the note describes one");
    if (outcome == RenameNoteOutcome::NotNeeded)
        Fuzz::expect(renamedMissing, "a rename is unneeded only when its new file is missing");
    if (outcome == RenameNoteOutcome::SetAside) {
        Fuzz::expect(setAside.size() == 1 && noteAfter.kind == 0, "a note set aside is kept under one other name");
        Fuzz::expect(setAside.first().kind == note.kind && setAside.first().content == note.content,
                     "a note set aside keeps its bytes");
    }
    if (outcome == RenameNoteOutcome::Kept)
        Fuzz::expect(noteAfter == note, "a note kept is as it was");
    Fuzz::expect(hadNote || outcome == RenameNoteOutcome::NoNote, "no note, nothing done");

    // A second start acts on nothing.
    const QMap<QByteArray, Item> once = snapshot(folder);
    const RenameNoteOutcome again = finishInterruptedRename(QFile::decodeName(folder));
    if (outcome != RenameNoteOutcome::Kept)
        Fuzz::expect(again == RenameNoteOutcome::NoNote, "a note is acted on once");
    Fuzz::expect(snapshot(folder) == once || again == RenameNoteOutcome::Finished, "a second start changes nothing");

    removeAll(folder);
    return 0;
}
