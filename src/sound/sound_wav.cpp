// The WAV format's bytes: a RIFF file of one "fmt " chunk and one "data" chunk,
// every number little-endian whatever the machine's own order.
#include "sound/sound_wav.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint16_t kChannels = 1;
constexpr uint16_t kBitsPerSample = 16;
constexpr uint16_t kBytesPerSample = kBitsPerSample / 8;
constexpr uint16_t kPcm = 1;
// The samples are encoded and written this many at a time.
constexpr size_t kChunkSamples = 4096;

void put_tag(uint8_t* at, const char tag[4])
{
    std::memcpy(at, tag, 4);
}

void put_u16(uint8_t* at, uint16_t v)
{
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}

void put_u32(uint8_t* at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

int sound_wav_header(uint64_t samples, SoundWavHeader* out)
{
    if (samples > sound_wav_max_samples)
        return 1;
    const uint32_t data_bytes = static_cast<uint32_t>(samples * kBytesPerSample);
    uint8_t* h = out->data();
    put_tag(h + 0, "RIFF");
    put_u32(h + 4, 36 + data_bytes);  // the rest of the file after these 8 bytes
    put_tag(h + 8, "WAVE");
    put_tag(h + 12, "fmt ");
    put_u32(h + 16, 16);  // the size of the fmt chunk's body
    put_u16(h + 20, kPcm);
    put_u16(h + 22, kChannels);
    put_u32(h + 24, sound_wav_rate);
    put_u32(h + 28, sound_wav_rate * kChannels * kBytesPerSample);  // bytes per second
    put_u16(h + 32, kChannels * kBytesPerSample);                   // bytes per sample frame
    put_u16(h + 34, kBitsPerSample);
    put_tag(h + 36, "data");
    put_u32(h + 40, data_bytes);
    return 0;
}

void sound_wav_encode(std::span<const int16_t> samples, uint8_t* out)
{
    for (size_t i = 0; i < samples.size(); ++i)
        put_u16(out + kBytesPerSample * i, static_cast<uint16_t>(samples[i]));
}

int sound_wav_write(const SoundSink* sink, std::span<const int16_t> samples)
{
    SoundWavHeader header;
    if (sound_wav_header(samples.size(), &header) != 0)
        return 1;
    if (sink->write(sink->context, header.data(), header.size()) != 0)
        return 1;
    uint8_t bytes[kChunkSamples * kBytesPerSample];
    for (size_t at = 0; at < samples.size(); at += kChunkSamples) {
        const std::span<const int16_t> part = samples.subspan(at, std::min(kChunkSamples, samples.size() - at));
        sound_wav_encode(part, bytes);
        if (sink->write(sink->context, bytes, part.size() * kBytesPerSample) != 0)
            return 1;
    }
    return 0;
}
