// WAV files of the tone: mono, 16-bit PCM, 44 100 samples per second.
//
// The bytes are built here; where they go is the caller's: a SoundSink takes
// them in order (sound_sink_file makes one for a stdio stream).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

inline constexpr uint32_t sound_wav_rate = 44100;
inline constexpr size_t sound_wav_header_size = 44;
// The 32-bit sizes of the file's header count at most this many samples.
inline constexpr uint64_t sound_wav_max_samples = (uint64_t{0xFFFFFFFF} - 36) / 2;

using SoundWavHeader = std::array<uint8_t, sound_wav_header_size>;

// The header of a file of `samples` samples. Returns 0, or 1 when the sizes do
// not fit (more than sound_wav_max_samples), leaving *out unchanged.
int sound_wav_header(uint64_t samples, SoundWavHeader* out);

// The samples as the file holds them, two bytes each, low byte first: `out`
// has room for 2 * samples.size() bytes.
void sound_wav_encode(std::span<const int16_t> samples, uint8_t* out);

// Where the bytes of a file go. write() takes the next `size` bytes and
// returns 0, or anything else when they could not be written.
struct SoundSink {
    int (*write)(void* context, const uint8_t* bytes, size_t size);
    void* context;
};

// Writes a whole file of `samples`, header first, through `sink`. Returns 0,
// or 1 when the sink failed or the samples are too many for the format.
int sound_wav_write(const SoundSink* sink, std::span<const int16_t> samples);

// A sink that writes to `f` with fwrite; it fails when fwrite writes less.
SoundSink sound_sink_file(FILE* f);
