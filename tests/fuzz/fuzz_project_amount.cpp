// The manager's amount reader: reading only the start of a project file
// from disk, it finds the grand total that loading the whole project finds.
#include "ledger/project_file.h"
#include "tests/fuzz/fuzz_check.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace {

// One file for the whole run, written over for each input.
const QString &scratchFile()
{
    static const QString path = QDir::tempPath() + QStringLiteral("/hourloom-fuzz-project-%1").arg(::getpid());
    return path;
}

void writeScratch(const QByteArray &content)
{
    const QByteArray name = QFile::encodeName(scratchFile());
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    Fuzz::expect(fd >= 0, "the scratch file can be written");
    const ssize_t n = ::write(fd, content.constData(), size_t(content.size()));
    ::close(fd);
    Fuzz::expect(n == content.size(), "the scratch file holds the input");
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray content = Fuzz::bytes(data, size);
    writeScratch(content);
    ListFile::ReadResult status = ListFile::ReadResult::Missing;
    Fuzz::expectSame(parseProject(content).grandTotal, readProjectAmount(scratchFile(), &status), "grand total");
    Fuzz::expect(status == ListFile::ReadResult::Read, "the amount reader reads the file");
    return 0;
}
