// vantrel-run: runs a CHIP-8 / SUPER-CHIP program without a window, on an
// emulated clock, and reports the screen, the state and how the run ended.
#include "cli/cli_platform.h"
#include "files/files.h"
#include "machine/machine.h"
#include "machine/machine_decode.h"
#include "runner/audio_file.h"
#include "runner/run.h"
#include "runner/run_command_line.h"
#include "runner/run_debug.h"
#include "runner/screen_png.h"
#include "runner/screen_text.h"
#include "runner/state_json.h"
#include "sound/sound_score.h"

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

void report(const std::string& what)
{
    fprintf(stderr, "%s: %s\n", run_program_name, files_printable(what).c_str());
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

// The closing line: how the run ended. XO-CHIP's calls and returns that the
// stack cannot take say so, since their words are defined there.
std::string ending_text(const RunResult& r, bool xo)
{
    char text[128];
    const auto step = static_cast<unsigned long long>(r.steps);
    switch (r.end) {
    case RunEnd::undefined:
        if (!r.whole)
            snprintf(text, sizeof text, "no whole instruction fits at 0x%04X, in step %llu", r.address, step);
        else if (xo && machine_word_group(r.word) == 0x2)
            snprintf(text, sizeof text, "call %04X at 0x%04X with the stack full (16 return addresses), in step %llu",
                     r.word, r.address, step);
        else if (xo && (r.word & 0xF0FF) == 0x00EE)
            snprintf(text, sizeof text, "return %04X at 0x%04X with an empty stack, in step %llu", r.word, r.address,
                     step);
        else
            snprintf(text, sizeof text, "undefined instruction %04X at 0x%04X, in step %llu", r.word, r.address, step);
        return text + (", " + seconds_text(r.ms));
    default: return std::string(run_end_phrase(r.end)) + " after " + steps_text(r.steps) + ", " + seconds_text(r.ms);
    }
}

// Everything after the command line; the machine is static, being large and
// living for the whole process.
//
// The trace, the screenshot and the audio are written beside their files and
// take their places only when the run has done all it was asked; any failure
// leaves every path as it was. An undefined instruction is no such failure: it is how
// the program ended, and the trace and the screen show it.
int run(const RunOptions& o)
{
    static Machine machine;
    static MachineProgram program;
    const char* reason = "";
    if (machine_read_program(o.file.c_str(), &program, &reason, cli_profile_program_limit(o.profile)) != 0) {
        report("cannot load program file '" + o.file + "': " + reason);
        return 1;
    }
    CliPlatform platform;
    std::string refusal;
    if (!cli_platform_settle(o.profile, o.settings, {program.bytes.data(), program.size}, run_program_name, &platform,
                             &refusal)) {
        report(refusal);
        return 1;
    }
    machine_reset(&machine, platform.freq);
    machine_seed_random(&machine, o.seed);
    machine.profile = platform.profile;
    if (machine_load_program(&machine, program, &reason) != 0) {
        report("cannot load program file '" + o.file + "': " + reason);
        return 1;
    }
    for (const Poke& p : o.pokes) {
        if (p.address >= machine_reachable_memory(machine)) {
            char text[96];
            snprintf(text, sizeof text, "--poke: address 0x%X is past the memory of profile %s (0x000 to 0xFFF)",
                     p.address, platform.profile_name.c_str());
            report(text);
            return 1;
        }
        machine.memory[p.address] = p.value;
    }

    std::string why;
    FilesOutput trace_file;
    FILE* trace = nullptr;
    if (o.trace == "-") {
        trace = stdout;
    } else if (!o.trace.empty()) {
        if (!files_output_open(&trace_file, o.trace, &why)) {
            report("cannot write trace '" + o.trace + "': " + why);
            return 1;
        }
        trace = trace_file.stream;
    }

    RunLimits limits = {o.max_ms, o.max_steps, o.until_idle, o.keys, trace};
    // A machine that does not sound still has its run's length of silence.
    SoundScore sound;
    if (!o.audio.empty() && cli_sound_wanted(o.sound, platform.profile_name)) {
        limits.sound = &sound;
        limits.volume = static_cast<uint8_t>(o.volume);
    }
    RunResult result{};
    if (o.debug) {
        if (!run_debug(&machine, o, &result))
            return 1;
    } else {
        result = run_program(&machine, limits);
    }
    int status = result.end == RunEnd::undefined ? 1 : 0;
    bool failed = false;

    std::string trace_error;
    if (trace && trace != stdout && !files_output_finish(&trace_file, &why))
        trace_error = "cannot write trace '" + o.trace + "': " + why;
    if (o.screen)
        fputs(screen_text(&machine.display).c_str(), stdout);
    if (o.state)
        fputs(state_json(&machine, result, platform).c_str(), stdout);
    const std::string origin = cli_platform_origin(platform);
    report(ending_text(result, machine.profile.xo_chip) + (origin.empty() ? "" : "; " + origin));
    if (!trace_error.empty()) {
        report(trace_error);
        failed = true;
    }

    std::string error;
    // The platform's colours stand for C0 and C1 (the database's, unless the
    // command line gave them); C2 and C3 are the command line's.
    const ScreenLook look = {o.scale, {platform.background, platform.foreground, o.palette[2], o.palette[3]}};
    if (!o.expect.empty()) {
        int differing = 0;
        if (!screen_png_compare(&machine.display, look, o.expect, &differing, &error)) {
            report(error);
            failed = true;
        } else if (differing > 0) {
            report("the screen differs from '" + o.expect + "' in " + std::to_string(differing) +
                   (differing == 1 ? " cell" : " cells"));
            if (status == 0)
                status = 3;
        }
    }
    FilesOutput screenshot;
    if (!o.screenshot.empty() && !failed) {
        std::string png;
        if (!screen_png_encode(&machine.display, look, &png, &why) ||
            !files_output_open(&screenshot, o.screenshot, &why) ||
            std::fwrite(png.data(), 1, png.size(), screenshot.stream) != png.size() ||
            !files_output_finish(&screenshot, &why)) {
            report("cannot write screenshot '" + o.screenshot + "': " + why);
            failed = true;
        }
    }
    // The sound is written last, once all else has been; an undefined
    // instruction is how the program ended, and its sound up to there is written.
    FilesOutput audio;
    if (!o.audio.empty() && !failed) {
        if (!files_output_open(&audio, o.audio, &why) ||
            !audio_file_write(audio.stream, sound, sound_score_sample_at(result.ms), &why) ||
            !files_output_finish(&audio, &why)) {
            report("cannot write audio '" + o.audio + "': " + why);
            failed = true;
        }
    }
    if (fflush(stdout) != 0 || ferror(stdout)) {
        report(std::string("cannot write standard output: ") + files_error_text(errno));
        failed = true;
    }
    if (!failed && trace_file.finished && !files_output_commit(&trace_file, &why)) {
        report("cannot write trace '" + o.trace + "': " + why);
        failed = true;
    }
    if (!failed && screenshot.finished && !files_output_commit(&screenshot, &why)) {
        report("cannot write screenshot '" + o.screenshot + "': " + why);
        failed = true;
    }
    if (!failed && audio.finished && !files_output_commit(&audio, &why)) {
        report("cannot write audio '" + o.audio + "': " + why);
        failed = true;
    }
    return failed ? 1 : status;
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
