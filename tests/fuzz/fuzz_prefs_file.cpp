// The preferences file: whatever settings any bytes give, writing them and
// reading the result gives the same settings (the same file again).
#include "app/globals.h"
#include "app/prefs_file.h"
#include "tests/fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Globals::resetAll();
    Prefs::apply(Fuzz::bytes(data, size));
    const QByteArray written = Prefs::serialize();
    Fuzz::expect(written.count('\n') == 23, "the file has 23 lines");

    Globals::resetAll();
    Prefs::apply(written);
    Fuzz::expectSame(written, Prefs::serialize(), "preferences");
    return 0;
}
