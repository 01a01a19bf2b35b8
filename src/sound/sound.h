// Sound: the buzzer's state turned into 16-bit mono samples.
//
// While the buzzer sounds (ST > 0) the tone generator plays a pattern of 128
// bits, one after another, looping: a 1 bit drives the speaker out at full
// amplitude, a 0 bit leaves it undriven. The samples hold the two as +level
// and -level, centred on the 0 of silence: a wave of 0 and +level would carry
// an offset of level / 2 that jumps in and out with every beep, a thump on
// top of the tone, where centred a pattern of as many ones as zeros has none.
// A program that has loaded no pattern hears the built-in one.
// The generator keeps its own phase and ramp, so a tone held across any number
// of calls, of any sizes, comes out as one unbroken wave.
#pragma once

#include <array>
#include <cstdint>
#include <span>

// A pattern of 128 bits, played from bit 7 of byte 0 to bit 0 of byte 15.
using SoundPattern = std::array<uint8_t, 16>;

// The buzzer's state, as the machine has it, and the volume.
struct SoundState {
    bool sounding = false;     // ST > 0
    bool has_pattern = false;  // the program has loaded a pattern
    SoundPattern pattern{};    // played when has_pattern
    uint8_t pitch = 64;        // sets the pattern's rate (64 at reset)
    uint8_t volume = 30;       // 0 (silent) to 100 (full scale); more counts as 100
    // How many times the buzzer has stopped (ST reached 0 or was set to 0),
    // counting on and wrapping. A change between two calls is a stop that
    // happened between them, even when both calls find the buzzer sounding.
    uint32_t stop_count = 0;
};

// The pattern's rate at pitch p is 4000 x 2^((p - 64) / 48) bits per second.
inline constexpr double sound_bits_per_second_at_64 = 4000.0;
inline constexpr int sound_pitch_reference = 64;
inline constexpr int sound_pitches_per_octave = 48;

// The tone of a program without a pattern: 0xF0 sixteen times at pitch 64,
// four bits on and four off at 4000 bits per second, a square wave of 500 Hz.
// 500 Hz sits where small and laptop speakers are loud and the ear is keen, so
// the beep is heard at a low volume, yet it is low enough not to shrill through
// a long beep. Being a pattern itself, it is also exactly what an XO-CHIP
// program hears when it loads 0xF0 x 16 at the reset pitch, and a pattern
// loaded while it sounds takes over from the next bit without a break.
inline constexpr SoundPattern sound_default_pattern = {0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0,
                                                       0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0};
inline constexpr uint8_t sound_default_pitch = 64;
inline constexpr int sound_default_hz = 500;

// Each start and stop is a linear ramp of 2 ms between silence and the full
// level. A jump straight to full level is a click: a transient heard across
// the whole band. Spread over 2 ms, its energy falls off above about 500 Hz
// (1 / 2 ms), at and below the tone itself, so the edge is heard as the tone
// starting, not as a click. And 2 ms is short beside the shortest beep a
// program can make, one frame of 16.7 ms, which stays at full level for most
// of its length and still starts and stops well within a frame of the timer.
inline constexpr uint32_t sound_ramp_ms = 2;

// The rates the generator accepts, in samples per second.
inline constexpr uint32_t sound_min_rate = 1000;
inline constexpr uint32_t sound_max_rate = 1000000;

// Times are in samples with 32 fractional bits.
inline constexpr uint64_t sound_one_sample = uint64_t{1} << 32;

struct SoundTone {
    uint32_t rate = 0;          // samples per second
    uint32_t ramp_samples = 1;  // the length of a ramp
    // The length of one pattern bit at each pitch, in samples.
    std::array<uint64_t, 256> bit_length{};

    uint32_t envelope = 0;    // 0 (silent) to ramp_samples (full level)
    bool stopping = false;    // a stop is fading out; then the pattern starts over
    bool bit_on = false;      // the bit being played
    uint8_t next_bit = 0;     // the pattern's bit after it, 0 to 127
    uint64_t bit_left = 0;    // time left of the bit being played; 0 = none begun
    uint32_t stops_seen = 0;  // SoundState::stop_count at the last call
};

// Sets up a silent generator at the start of the pattern for `rate` samples per
// second. Returns 0, or 1 for a rate outside sound_min_rate to sound_max_rate.
int sound_tone_init(SoundTone* t, uint32_t rate);

// Fills `out` with the next samples for the state `s`, which holds for all of
// them: a state that changes between two calls changes the sound from the
// first sample of the second. When the buzzer stops, the tone fades out over a
// ramp and the pattern goes back to its start; when it sounds again, the tone
// fades in from the pattern's first bit. A new pattern or pitch takes effect
// from the next bit.
void sound_tone_fill(SoundTone* t, const SoundState* s, std::span<int16_t> out);

// The peak sample value at `volume` (0 to 100; more counts as 100).
int32_t sound_level(uint8_t volume);
