// Machine start-up: the reset state, the fonts and the program file.
#include "machine/fonts.h"
#include "machine/machine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

void machine_reset(Machine* m, int32_t instructions_per_second)
{
    m->memory.fill(0);
    m->stack.fill(0);
    m->V.fill(0);
    m->keys.fill(0);
    m->user_flags.fill(0);
    m->SP = 0;
    m->DT = 0;
    m->ST = 0;
    m->I = 0;
    m->instructions_per_second = instructions_per_second;
    m->PC = machine_program_start;
    std::copy(small_font.begin(), small_font.end(), m->memory.begin() + small_font_address);
    std::copy(large_font.begin(), large_font.end(), m->memory.begin() + large_font_address);
    machine_seed_random(m, 0);
    m->profile = machine_profile_vantrel;
    m->key_wait = 0;
    m->pattern.fill(0);
    m->pattern_loaded = false;
    m->pitch = 64;
    m->sound_stops = 0;
    display_reset(&m->display);
}

int machine_read_program(const char* path, MachineProgram* program, const char** reason)
{
    const char* dummy;
    if (!reason)
        reason = &dummy;

    // Opened without blocking: a named pipe with no writer would otherwise hold
    // the open forever. Regular files read the same either way.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        *reason = strerror(errno);
        return 1;
    }
    // A directory, a device or a named pipe opens fine but is no program file.
    struct stat st;
    if (fstat(fd, &st) != 0) {
        *reason = strerror(errno);
        close(fd);
        return 1;
    }
    if (!S_ISREG(st.st_mode)) {
        *reason = S_ISDIR(st.st_mode) ? "is a directory" : "is not a regular file";
        close(fd);
        return 1;
    }
    FILE* f = fdopen(fd, "rb");
    if (!f) {
        *reason = strerror(errno);
        close(fd);
        return 1;
    }
    // The bytes read decide, not the size stat reports: files under /proc say 0
    // and those under /sys 4096, whatever they hold. One byte more than fits
    // tells a file that is too long.
    const size_t got = fread(program->bytes.data(), 1, program->bytes.size(), f);
    const bool longer = got == program->bytes.size() && fgetc(f) != EOF;
    const bool failed = ferror(f);
    fclose(f);
    if (failed) {
        *reason = "cannot be read";
        return 1;
    }
    if (longer) {
        *reason = "is longer than 3584 bytes, the most that fits in memory";
        return 1;
    }
    program->size = got;
    return 0;
}

void machine_load_program(Machine* m, const MachineProgram& program)
{
    const size_t size = std::min(program.size, program.bytes.size());
    std::copy(program.bytes.begin(), program.bytes.begin() + size, m->memory.begin() + machine_program_start);
}

int machine_load_rom(Machine* m, const char* path, const char** reason)
{
    // Memory stays untouched unless the whole file was read.
    MachineProgram program;
    if (machine_read_program(path, &program, reason) != 0)
        return 1;
    machine_load_program(m, program);
    return 0;
}
