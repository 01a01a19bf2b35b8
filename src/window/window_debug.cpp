// The window's side of a debugging session.
#include "window/window_debug.h"

#include "debug/debug_session.h"
#include "debug/debug_terminal.h"
#include "machine/machine.h"
#include "machine/machine_schedule.h"
#include "sound/sound_machine.h"
#include "window/window_audio.h"
#include "window/window_command_line.h"
#include "window/window_input.h"
#include "window/window_present.h"
#include "window/window_sleep.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// Alternates between the debugger's prompt and the window. While the program is stopped, the loop
// in window_debug_run waits briefly for a terminal line, then drains the window's events. A
// completed line goes to debug_session_command together with the live callbacks, which supply
// pacing, keys, picture and sound. The callbacks and the loop share one WindowLive, so keys polled
// in either state land in the same flags. Ctrl-C only sets a flag, which the loop or live_wait
// later reads and clears.
constexpr const char* program_name = "vantrel";
// How long a stopped session waits for a command before it looks at the window again.
constexpr int stopped_poll_ms = 10;

// The handler does nothing but store here: a signal can arrive in the middle of any call, where
// printing or changing the session would not be safe.
volatile std::sig_atomic_t interrupted = 0;

void on_interrupt(int)
{
    interrupted = 1;
}

struct WindowLive {
    WindowPresenter* picture;
    WindowInput input;
    WindowSleep sleeper;
    WindowAudio* audio;
    uint8_t volume;
    std::array<uint8_t, 16> keys{};
    bool resync = true;  // the next wait takes the window's clock as the session's
    uint32_t base = 0;   // SDL's ticks at emulated time 0
};

// The buzzer as the machine has it, or silent while the program stands still.
void publish_sound(WindowLive* w, const Machine* m, bool running)
{
    if (!w->audio)
        return;
    SoundState s = sound_state_of(m, w->volume);
    s.sounding = s.sounding && running;
    window_audio_publish(w->audio, &s);
}

void present_all(WindowPresenter* picture, Display* d)
{
    DisplayChange all{};
    all.count = 1;
    all.boxes[0] = display_whole_screen;
    window_present(picture, *d, all);
    // The whole screen was just drawn, so boxes still pending are covered and need no second
    // drawing.
    d->change.count = 0;
    SDL_Delay(0);  // shows it
}

DebugLiveAnswer live_wait(void* context, uint64_t ms)
{
    auto* w = static_cast<WindowLive*>(context);
    const auto emulated = static_cast<uint32_t>(ms);
    if (w->resync) {
        // With the session at 5000 ms and SDL's ticks at 9000, base becomes 4000: this wait is due
        // at once, and one for 5016 ms is due at tick 9016. Should emulated exceed the ticks, the
        // subtraction wraps and the addition below wraps back.
        w->base = SDL_GetTicks() - emulated;
        w->resync = false;
    }
    const uint32_t due = w->base + emulated;
    const uint32_t now = SDL_GetTicks();
    // A deadline already passed must not reach the subtraction, which would wrap to a sleep of
    // weeks.
    if (schedule_is_after(due, now))
        window_sleep(&w->sleeper, due - now);
    bool exposed = false;
    // Polled after the sleep, so the program sees keys pressed during it. A quit is answered
    // before a pending Ctrl-C.
    if (!window_poll_keys(&w->input, &w->keys, &exposed))
        return DebugLiveAnswer::quit;
    if (interrupted) {
        interrupted = 0;
        return DebugLiveAnswer::stop;
    }
    return DebugLiveAnswer::go;
}

void live_keys(void* context, uint64_t, std::array<uint8_t, 16>* keys)
{
    *keys = static_cast<WindowLive*>(context)->keys;
}

void live_present(void* context, Machine* m)
{
    window_present_change(static_cast<WindowLive*>(context)->picture, &m->display);
}

void live_sound(void* context, Machine* m)
{
    publish_sound(static_cast<WindowLive*>(context), m, true);
}

void say(const DebugReply& reply)
{
    fputs(reply.out.c_str(), stdout);
    if (!reply.error.empty())
        printf("%s: %s\n", program_name, reply.error.c_str());
    fflush(stdout);
}

}  // namespace

int window_debug_run(Machine* m, WindowPresenter* picture, const WindowDebugOptions& options, WindowAudio* audio,
                     uint8_t volume)
{
    WindowLive window{picture, {}, {SDL_GetTicks, window_sleep_system, [] { SDL_Delay(0); }}, audio, volume};
    DebugLive live;
    live.context = &window;
    live.wait = live_wait;
    live.keys = live_keys;
    live.present = live_present;
    live.sound = live_sound;

    // Ours instead of SDL's, which would make Ctrl-C close the window.
    struct sigaction action = {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);

    DebugSettings settings;
    settings.symbols = options.has_symbols ? &options.symbols : nullptr;
    const auto session = std::make_unique<DebugSession>();
    DebugTerminal terminal;
    debug_terminal_open(&terminal, std::string("(") + program_name + ") ");
    fputs(debug_session_start(session.get(), m, settings, &live).c_str(), stdout);
    present_all(picture, &m->display);

    for (;;) {
        std::string line;
        const DebugInput input = debug_terminal_read(&terminal, stopped_poll_ms, &line);
        bool exposed = false;
        if (!window_poll_keys(&window.input, &window.keys, &exposed))
            break;
        if (exposed)
            present_all(picture, &m->display);
        SDL_Delay(0);
        if (input == DebugInput::end)
            break;
        // Ctrl-C at the prompt discards the line, even one completed in this same pass. Left set,
        // the flag would stop the next run at its first wait.
        if (interrupted) {
            interrupted = 0;
            debug_terminal_cancel(&terminal);
            continue;
        }
        if (input == DebugInput::too_long) {
            printf("%s: a command is at most %zu characters\n", program_name, debug_terminal_line_limit);
            continue;
        }
        if (input != DebugInput::line)
            continue;
        // Real time went on at the prompt while emulated time stood still; with the old base the
        // program would race to catch up.
        window.resync = true;
        const DebugReply reply = debug_session_command(session.get(), line, &live);
        publish_sound(&window, m, false);
        say(reply);
        if (reply.repaint)
            present_all(picture, &m->display);
        if (reply.quit)
            break;
    }
    debug_terminal_close(&terminal);
    // Read after the loop, so each way out of it gives the status by the same rule.
    return session->end == DebugEnd::undefined ? 1 : 0;
}
