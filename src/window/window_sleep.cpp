// Sleeping between batches without leaving the window's picture behind.
#include "window/window_sleep.h"

#include "machine/machine_schedule.h"

#include <cerrno>
#include <ctime>

namespace {

void show_now(WindowSleep* w, uint32_t now)
{
    w->show();
    w->shown = true;
    w->shown_at = now;
}

}  // namespace

void window_sleep(WindowSleep* w, uint32_t ms)
{
    uint32_t now = w->ticks();
    const uint32_t end = now + ms;
    if (!w->shown || !schedule_is_after(w->shown_at + window_sleep_frame_ms, now))
        show_now(w, now);
    // A sleep that reaches the frame's end is cut there to show.
    while (!schedule_is_after(w->shown_at + window_sleep_frame_ms, end)) {
        w->sleep(w->shown_at + window_sleep_frame_ms - now);
        now = w->ticks();
        if (!schedule_is_after(w->shown_at + window_sleep_frame_ms, now))
            show_now(w, now);
    }
    if (schedule_is_after(end, now))
        w->sleep(end - now);
}

void window_sleep_system(uint32_t ms)
{
    timespec left = {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}
