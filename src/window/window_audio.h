// vantrel's sound in the window: SDL's audio device, fed by the tone generator
// from SDL's audio thread, with the buzzer's state handed over from the
// machine's thread through a SoundExchange (the machine's thread writes it,
// the callback reads it).
//
// SDL picks the device as the user's settings say (SDL_AUDIODRIVER and the
// rest); vantrel sets none of them. When SDL has no device to give, vantrel
// says so in one line and runs silent.
#pragma once

#include "sound/sound.h"
#include "sound/sound_exchange.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

// What vantrel asks SDL for: the callback runs every 512 samples (11.6 ms at
// 44 100 Hz), so a change of the buzzer is heard within one frame (16.7 ms).
inline constexpr int window_audio_rate = 44100;
inline constexpr int window_audio_buffer_samples = 512;

struct WindowAudio {
    SoundExchange exchange;  // the machine's thread writes, the callback reads
    // Set once the callback's side below is ready, before SDL calls it.
    std::atomic<bool> ready{false};
    // The callback's own, once ready.
    SoundTone tone;
    int channels = 1;
    bool open = false;  // SDL's device is open (the machine's thread's own)
};

// Opens SDL's audio and starts it with the buzzer in state `initial`. Returns
// 0, or 1 after printing "vantrel: no sound: <SDL's reason>" on standard output
// when SDL refuses; the run goes on silent, and the other calls stay safe.
int window_audio_open(WindowAudio* a, const SoundState* initial);

// Hands the buzzer's state to the callback; the machine's thread calls it as
// often as it likes (a state like the last costs a comparison). Never waits.
void window_audio_publish(WindowAudio* a, const SoundState* s);

// Stops the callback and closes SDL's audio; nothing when it is not open.
void window_audio_close(WindowAudio* a);

// Readies the callback's side for a device of `rate` samples per second and
// `channels` channels (1 to 255, as SDL counts them). Returns 0, or 1 for a
// rate the generator cannot make or a count of channels outside that range.
int window_audio_ready(WindowAudio* a, int rate, int channels);

// The callback's work: `frames` sample frames (each one sample per channel, the
// same in every channel) for the latest state, into `out`. Silence until ready.
void window_audio_fill(WindowAudio* a, int16_t* out, size_t frames);
