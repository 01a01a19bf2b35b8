// libFuzzer entry for the debugger's symbol reader and command parser.
#include "debug_fuzz_check.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    debug_fuzz_check(data, size);
    return 0;
}
