// libFuzzer entry: every input is a program file run on a machine without a window.
#include "fuzz_harness.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_run_program(data, size);
    return 0;
}
