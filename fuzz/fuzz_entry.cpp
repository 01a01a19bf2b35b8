// The libFuzzer entry of one target of fuzz_targets.h, chosen at build time
// by VANTREL_FUZZ_TARGET.
#include "fuzz_targets.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_targets_start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return VANTREL_FUZZ_TARGET(data, size);
}
