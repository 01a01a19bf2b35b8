// vantrel-run: runs a CHIP-8 / SUPER-CHIP program without a window, on an
// emulated clock, and reports the screen, the state and how the run ended.
#include "machine/machine.h"
#include "machine/machine_decode.h"
#include "runner/run.h"
#include "runner/run_command_line.h"
#include "runner/run_debug.h"
#include "runner/screen_png.h"
#include "runner/screen_text.h"
#include "runner/state_json.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void report(const std::string& what)
{
    fprintf(stderr, "%s: %s\n", run_program_name, what.c_str());
}

std::string seconds_text(uint64_t ms)
{
    char text[48];
    snprintf(text, sizeof text, "%llu.%03llu s emulated", static_cast<unsigned long long>(ms / 1000),
             static_cast<unsigned long long>(ms % 1000));
    return text;
}

std::string steps_text(uint64_t steps)
{
    return std::to_string(steps) + (steps == 1 ? " step" : " steps");
}

// The closing line: how the run ended.
std::string ending_text(const RunResult& r)
{
    char text[128];
    switch (r.end) {
    case RunEnd::undefined:
        if (r.address > machine_last_fetch_address)
            snprintf(text, sizeof text, "no whole instruction fits at 0x%04X, in step %llu", r.address,
                     static_cast<unsigned long long>(r.steps));
        else
            snprintf(text, sizeof text, "undefined instruction %04X at 0x%04X, in step %llu", r.word, r.address,
                     static_cast<unsigned long long>(r.steps));
        return text + (", " + seconds_text(r.ms));
    default: return std::string(run_end_phrase(r.end)) + " after " + steps_text(r.steps) + ", " + seconds_text(r.ms);
    }
}

// Everything after the command line; the machine is static, being large and
// living for the whole process.
int run(const RunOptions& o)
{
    static Machine machine;
    machine_reset(&machine, o.freq);
    machine_seed_random(&machine, o.seed);
    machine.profile = o.profile;
    const char* reason = "";
    if (machine_load_rom(&machine, o.file.c_str(), &reason) != 0) {
        report("cannot load program file '" + o.file + "': " + reason);
        return 1;
    }
    for (const Poke& p : o.pokes)
        machine.memory[p.address] = p.value;

    FILE* trace = nullptr;
    if (o.trace == "-") {
        trace = stdout;
    } else if (!o.trace.empty() && !(trace = fopen(o.trace.c_str(), "w"))) {
        report("cannot write trace '" + o.trace + "': " + strerror(errno));
        return 1;
    }

    RunResult result{};
    if (o.debug) {
        if (!run_debug(&machine, o, &result))
            return 1;
    } else {
        const RunLimits limits = {o.max_ms, o.max_steps, o.until_idle, o.keys, trace};
        result = run_program(&machine, limits);
    }
    int status = result.end == RunEnd::undefined ? 1 : 0;

    std::string trace_error;
    if (trace && trace != stdout) {
        // A write that failed during the run shows in the error flag; one
        // that fails at the last flush, in fclose.
        errno = 0;
        const bool written = fflush(trace) == 0 && !ferror(trace);
        const int write_errno = errno;
        if (fclose(trace) != 0 || !written)
            trace_error = "cannot write trace '" + o.trace + "': " + strerror(write_errno ? write_errno : errno);
    }
    if (o.screen)
        fputs(screen_text(&machine.display).c_str(), stdout);
    if (o.state)
        fputs(state_json(&machine, result, o.profile_name).c_str(), stdout);
    report(ending_text(result));
    if (!trace_error.empty()) {
        report(trace_error);
        status = 1;
    }

    std::string error;
    const ScreenLook look = {o.scale, o.background, o.foreground};
    if (!o.expect.empty()) {
        int differing = 0;
        if (!screen_png_compare(&machine.display, look, o.expect, &differing, &error)) {
            report(error);
            status = 1;
        } else if (differing > 0) {
            report("the screen differs from '" + o.expect + "' in " + std::to_string(differing) +
                   (differing == 1 ? " cell" : " cells"));
            if (status == 0)
                status = 3;
        }
    }
    if (!o.screenshot.empty() && !screen_png_write(&machine.display, look, o.screenshot, &error)) {
        report(error);
        status = 1;
    }
    if (fflush(stdout) != 0 || ferror(stdout)) {
        report(std::string("cannot write standard output: ") + strerror(errno));
        status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    RunOptions options;
    const int status = run_command_line(argc, argv, &options);
    if (status >= 0)
        return status;
    return run(options);
}
