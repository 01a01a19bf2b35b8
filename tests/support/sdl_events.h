// Events put on SDL's queue as the keyboard would, for the code that drains it.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

// A key going down (SDL_KEYDOWN) or up (SDL_KEYUP), with the modifiers and
// the character it would type.
inline void push_key(Uint8 type, SDLKey sym, SDLMod mod = KMOD_NONE, Uint16 unicode = 0)
{
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.keysym.unicode = unicode;
    ASSERT_EQ(SDL_PushEvent(&e), 0);
}
