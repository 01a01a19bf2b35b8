// The buzzer as a machine has it, for the tone generator: what every front
// end that sounds hands over after each timer step and each batch or frame.
#pragma once

#include "machine/machine.h"
#include "sound/sound.h"

// The buzzer of `m` heard at `volume` (0 to 100).
inline SoundState sound_state_of(const Machine* m, uint8_t volume)
{
    SoundState s;
    s.sounding = m->ST > 0;
    s.has_pattern = m->pattern_loaded;
    s.pattern = m->pattern;
    s.pitch = m->pitch;
    s.volume = volume;
    s.stop_count = m->sound_stops;
    return s;
}
