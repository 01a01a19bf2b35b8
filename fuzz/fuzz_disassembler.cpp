// libFuzzer entry for the disassembler: every input is a program file, listed
// once as a program of the 4 KiB machines and once as an XO-CHIP program.
// Each listing must assemble back into exactly the same bytes; any other
// outcome aborts with a line on stderr, which libFuzzer reports as a finding.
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
constexpr size_t largest_xo_program = 65024;

[[noreturn]] void fault(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "disassembler round trip: %s\n%s\n", what, detail.c_str());
    std::abort();
}

void round_trip(std::span<const uint8_t> program, bool xo)
{
    const size_t largest = xo ? largest_xo_program : largest_program;
    const std::string where = xo ? " (xo-chip)" : "";
    std::string listing;
    if (!asm_disassemble(program, "fuzz.ch8", &listing, xo)) {
        if (program.size() <= largest)
            fault("a program file that fits was refused", std::to_string(program.size()) + " bytes" + where);
        return;
    }
    if (program.size() > largest)
        fault("a program file that cannot fit was disassembled", std::to_string(program.size()) + " bytes" + where);
    std::vector<uint8_t> image;
    std::string error;
    if (!asm_assemble(listing, &image, &error))
        fault("the listing does not assemble", error + where + "\n" + listing);
    if (!std::equal(image.begin(), image.end(), program.begin(), program.end()))
        fault("the listing assembles to other bytes", where + "\n" + listing);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::span<const uint8_t> program(data, size);
    round_trip(program, false);
    round_trip(program, true);
    return 0;
}
