// The window's input: SDL's event queue drained into the key flags.
#include "window/window_input.h"

#include "machine/machine.h"

#include <SDL.h>

#include <array>

namespace {

// The keyboard symbol of each CHIP-8 key, indexed by key number. The block
// 1234/QWER/ASDF/ZXCV repeats the layout of the CHIP-8 keypad.
constexpr std::array<SDLKey, 16> key_symbols = {
    SDLK_x,                  // 0
    SDLK_1, SDLK_2, SDLK_3,  // 1 2 3
    SDLK_q, SDLK_w, SDLK_e,  // 4 5 6
    SDLK_a, SDLK_s, SDLK_d,  // 7 8 9
    SDLK_z, SDLK_c,          // A B
    SDLK_4, SDLK_r, SDLK_f,  // C D E
    SDLK_v,                  // F
};

constexpr int unmapped_symbol = -1;

// Only the symbol counts: SDL 1.2 reports the unshifted symbol, so Shift and
// Caps Lock leave the mapping alone.
constexpr int key_for_symbol(SDLKey sym)
{
    for (size_t k = 0; k < key_symbols.size(); ++k) {
        if (key_symbols[k] == sym)
            return static_cast<int>(k);
    }
    return unmapped_symbol;
}

static_assert(key_for_symbol(SDLK_x) == 0x0 && key_for_symbol(SDLK_v) == 0xF);
static_assert(key_for_symbol(SDLK_ESCAPE) == unmapped_symbol);

void set_key(std::array<uint8_t, 16>* keys, SDLKey sym, uint8_t held)
{
    int k = key_for_symbol(sym);
    if (k != unmapped_symbol)
        (*keys)[static_cast<size_t>(k)] = held;
}

}  // namespace

bool window_poll_input(WindowInput* in, Machine* m)
{
    return window_poll_keys(in, &m->keys);
}

bool window_poll_keys(WindowInput* in, std::array<uint8_t, 16>* keys, bool* exposed)
{
    // Asking the window system for new events costs a few microseconds (over
    // sdl12-compat a round of SDL 2's event processing and a failed socket
    // read), far more than an instruction; the queue itself is cheap to look
    // at. So the window system is asked at most once per millisecond, and the
    // queue, which also holds what other SDL calls fetched, is drained on
    // every call: a key is seen within a millisecond, in order.
    const uint32_t now = SDL_GetTicks();
    if (!in->pumped || now != in->pumped_at) {
        SDL_PumpEvents();
        in->pumped = true;
        in->pumped_at = now;
    }

    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_ALLEVENTS) > 0) {
        switch (event.type) {
        case SDL_KEYDOWN: set_key(keys, event.key.keysym.sym, 1); break;
        case SDL_KEYUP:
            if (event.key.keysym.sym == SDLK_ESCAPE)
                return false;
            set_key(keys, event.key.keysym.sym, 0);
            break;
        case SDL_QUIT: return false;
        case SDL_VIDEOEXPOSE:
            if (exposed)
                *exposed = true;
            break;
        default: break;
        }
    }
    return true;
}
