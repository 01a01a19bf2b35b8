// The command lines: argv from the fuzzer's bytes, split at NUL bytes.
#include "fuzz_targets.h"

#include "asm/tool_support.h"
#include "cli/cli_sound.h"
#include "cli/int_option.h"
#include "machine/machine_memory.h"
#include "runner/run_command_line.h"
#include "sound/sound_score.h"
#include "window/window_command_line.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr size_t most_words = 32;

// argv as a process gets it: the program's name, then one word for each
// piece of the input between NUL bytes, the words one after another in one
// block with more after the last, as the kernel lays out argv and the
// environment. argtable2 reads one byte past the end of a file name that has
// no extension (arg_file's extension search looks at the byte after the
// terminator); in a process that byte is the next word's or the
// environment's, so the harness gives it one too instead of reporting the
// library's slip as a finding whenever a word ends at a page's end.
struct Argv {
    std::vector<std::string> words;
    std::vector<char> block;
    std::vector<char*> pointers;

    Argv(const char* program, const uint8_t* data, size_t size)
    {
        words.emplace_back(program);
        std::string word;
        for (size_t n = 0; n < size && words.size() < most_words; ++n) {
            if (data[n] == 0) {
                words.push_back(word);
                word.clear();
            } else {
                word += static_cast<char>(data[n]);
            }
        }
        if (!word.empty() && words.size() < most_words)
            words.push_back(word);
        std::vector<size_t> starts;
        for (const std::string& w : words) {
            starts.push_back(block.size());
            block.insert(block.end(), w.begin(), w.end());
            block.push_back('\0');
        }
        block.push_back('\0');  // where the environment would begin
        for (size_t start : starts)
            pointers.push_back(block.data() + start);
        pointers.push_back(nullptr);
    }
    Argv(const Argv&) = delete;
    Argv& operator=(const Argv&) = delete;
    int argc() const { return static_cast<int>(words.size()); }
    char** argv() { return pointers.data(); }
    std::string shown() const
    {
        std::string text;
        for (const std::string& w : words)
            text += "[" + w + "] ";
        return text;
    }
};

// What the programs print goes nowhere while a fuzzer runs them thousands of
// times a second; a sanitizer's report still reaches the real stderr.
struct Quiet {
    FILE* out = stdout;
    FILE* err = stderr;
    Quiet()
    {
        static FILE* sink = std::fopen("/dev/null", "w");
        stdout = sink;
        stderr = sink;
    }
    ~Quiet()
    {
        std::fflush(stdout);
        stdout = out;
        stderr = err;
    }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
};

void check_option(const IntOption& o, int32_t value, const std::string& shown)
{
    if (!int_option_accepts(o, value))
        fuzz_fault("command line", (std::string("--") + o.name + " out of its range").c_str(), shown.c_str());
}

}  // namespace

[[noreturn]] void fuzz_fault(const char* target, const char* what, const char* detail)
{
    std::fprintf(stderr, "%s: %s\n%s\n", target, what, detail);
    std::abort();
}

void fuzz_targets_start()
{
    if (!std::freopen("/dev/null", "r", stdin))
        std::abort();
}

int fuzz_vantrel_args(const uint8_t* data, size_t size)
{
    Argv a("vantrel", data, size);
    CommandLine c{};
    int result;
    {
        Quiet quiet;
        result = command_line_read(a.argc(), a.argv(), &c);
    }
    if (result != 0 && result != 1)
        fuzz_fault("vantrel", "a result that is neither run nor stop", a.shown().c_str());
    if (result == 0) {
        check_option(scale_option, c.scale, a.shown());
        check_option(freq_option, c.freq, a.shown());
        check_option(background_option, c.background, a.shown());
        check_option(foreground_option, c.foreground, a.shown());
        check_option(volume_option, c.volume, a.shown());
    }
    return 0;
}

int fuzz_run_args(const uint8_t* data, size_t size)
{
    Argv a("vantrel-run", data, size);
    RunOptions o{};
    int result;
    {
        Quiet quiet;
        result = run_command_line(a.argc(), a.argv(), &o);
    }
    if (result != -1 && result != 0 && result != 1)
        fuzz_fault("vantrel-run", "a result that is neither run, success nor failure", a.shown().c_str());
    if (result != -1)
        return 0;
    check_option(scale_option, o.scale, a.shown());
    check_option(freq_option, o.freq, a.shown());
    check_option(background_option, o.background, a.shown());
    check_option(foreground_option, o.foreground, a.shown());
    check_option(volume_option, o.volume, a.shown());
    if (!o.audio.empty() && sound_score_sample_at(o.max_ms) > sound_wav_max_samples)
        fuzz_fault("vantrel-run", "a run longer than a WAV file holds", a.shown().c_str());
    if (o.max_ms > static_cast<uint64_t>(run_max_seconds) * 1000)
        fuzz_fault("vantrel-run", "a run longer than allowed", a.shown().c_str());
    for (size_t n = 0; n < o.keys.size(); ++n)
        if (o.keys[n].key > 0xF || (n > 0 && o.keys[n].ms < o.keys[n - 1].ms))
            fuzz_fault("vantrel-run", "key events out of range or order", a.shown().c_str());
    for (const Poke& p : o.pokes)
        if (p.address > machine_memory_size - 1)
            fuzz_fault("vantrel-run", "a poke past memory", a.shown().c_str());
    return 0;
}

int fuzz_tool_args(const uint8_t* data, size_t size)
{
    Argv a("vantrel-asm", data, size);
    AsmToolArgs args;
    std::string error;
    if (!asm_tool_parse_args(a.argc(), a.argv(), &args, &error)) {
        if (error.empty())
            fuzz_fault("tool command line", "a refusal without a reason", a.shown().c_str());
        return 0;
    }
    // What was read, written out plainly, reads back the same.
    std::string plain_words;
    std::vector<std::string> words = {"vantrel-asm"};
    if (!args.output.empty()) {
        words.push_back("-o");
        words.push_back(args.output);
    }
    if (args.help)
        words.push_back("--help");
    if (args.version)
        words.push_back("--version");
    words.push_back("--");
    words.insert(words.end(), args.files.begin(), args.files.end());
    std::vector<char*> pointers;
    for (std::string& w : words) {
        pointers.push_back(w.data());
        plain_words += "[" + w + "] ";
    }
    pointers.push_back(nullptr);
    AsmToolArgs again;
    if (!asm_tool_parse_args(static_cast<int>(words.size()), pointers.data(), &again, &error) ||
        again.help != args.help || again.version != args.version || again.output != args.output ||
        again.files != args.files)
        fuzz_fault("tool command line", "the arguments written out read back otherwise", plain_words.c_str());
    return 0;
}
