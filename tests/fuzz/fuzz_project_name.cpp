// The project file name: a name that reads gives its fields back, and
// fields that pass the name check give a name that reads as those fields.
#include "ledger/project_file.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(Fuzz::bytes(data, size));

    if (const std::optional<ProjectFileName> name = parseFileName(text)) {
        Fuzz::expectSame(toFileName(*name), text, "a name that reads is written the same");
        Fuzz::expect(name->status >= 0 && name->status <= 4, "the status is a status code");
    }

    // The same text as the fields a user typed: date, client, project, number
    // separated by line feeds (which the check itself refuses).
    const QStringList typed = text.split(QLatin1Char('\n'));
    if (typed.size() < 4)
        return 0;
    ProjectFileName fields;
    fields.status = size > 0 ? data[0] % 7 - 1 : 0;
    fields.startDate = typed.at(0);
    fields.client = typed.at(1);
    fields.project = typed.at(2);
    fields.number = typed.at(3);
    if (!fileNameFieldProblem(fields.client).isEmpty() || !fileNameFieldProblem(fields.project).isEmpty()
        || !fileNameFieldProblem(fields.number).isEmpty() || fields.startDate.contains(QLatin1Char('|')))
        return 0;
    const std::optional<ProjectFileName> read = parseFileName(toFileName(fields));
    Fuzz::expect(read.has_value(), "checked fields give a name that reads");
    if (fields.status < 0 || fields.status > 4)
        fields.status = 0;
    Fuzz::expect(*read == fields, "checked fields read back");
    return 0;
}
