// libFuzzer entry for the disassembler: every input is a program file. Its
// listing must assemble back into exactly the same bytes; any other outcome
// aborts with a line on stderr, which libFuzzer reports as a finding.
#include "asm/assembler.h"
#include "asm/disassembler.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr size_t largest_program = 3584;

[[noreturn]] void fault(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "disassembler round trip: %s\n%s\n", what, detail.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8_t> program(data, size);
    std::string listing;
    if (!asm_disassemble(program, "fuzz.ch8", &listing)) {
        if (size <= largest_program)
            fault("a program file that fits was refused", std::to_string(size) + " bytes");
        return 0;
    }
    if (size > largest_program)
        fault("a program file that cannot fit was disassembled", std::to_string(size) + " bytes");
    std::vector<uint8_t> image;
    std::string error;
    if (!asm_assemble(listing, &image, &error))
        fault("the listing does not assemble", error + "\n" + listing);
    if (!std::equal(image.begin(), image.end(), program.begin(), program.end()))
        fault("the listing assembles to other bytes", listing);
    return 0;
}
