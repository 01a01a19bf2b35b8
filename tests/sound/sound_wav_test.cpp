// The WAV files' bytes: the header's fields as a reader of the format finds
// them, the samples little-endian, and a sink that fails.
#include "sound/sound_wav.h"
#include "sound/sound.h"
#include "tone_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

uint32_t u32(const uint8_t* p)
{
    // The bytes promote to int, so a top byte of 0x80 or more shifted by 24 would not fit a signed
    // int; the cast makes that shift unsigned. Bytes 44 AC 00 00 give 0xAC44, which is 44100.
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t u16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
std::string tag(const uint8_t* p)
{
    return std::string(reinterpret_cast<const char*>(p), 4);
}

// A sink's context that keeps what it is given and can refuse one chosen write. Writes count from
// 0, so the default of -1 matches none.
struct Memory {
    std::vector<uint8_t> bytes;
    int writes = 0;
    int fail_at = -1;  // the write that fails; -1: none
};

int memory_write(void* context, const uint8_t* bytes, size_t size)
{
    Memory* m = static_cast<Memory*>(context);
    // The count goes up even when the write is refused, so with fail_at 2 the third call fails and
    // leaves writes at 3. A refused write stores no bytes.
    if (m->writes++ == m->fail_at)
        return 1;
    m->bytes.insert(m->bytes.end(), bytes, bytes + size);
    return 0;
}

TEST(WavHeader, HoldsTheFormatAndTheSizes)
{
    // The expected sizes are computed in 64 bits while u32 reads back 32, so the largest count
    // passes only if 36 + 2 * n still fits the field. For 44100 samples the two sizes are 88236
    // and 88200.
    for (uint64_t n : {uint64_t{0}, uint64_t{1}, uint64_t{44100}, sound_wav_max_samples}) {
        SoundWavHeader h;
        ASSERT_EQ(sound_wav_header(n, &h), 0) << n;
        const uint8_t* p = h.data();
        EXPECT_EQ(tag(p + 0), "RIFF");
        EXPECT_EQ(u32(p + 4), 36 + 2 * n) << "the file's size after the first 8 bytes, " << n;
        EXPECT_EQ(tag(p + 8), "WAVE");
        EXPECT_EQ(tag(p + 12), "fmt ");
        EXPECT_EQ(u32(p + 16), 16u) << "a PCM fmt chunk";
        EXPECT_EQ(u16(p + 20), 1) << "PCM";
        EXPECT_EQ(u16(p + 22), 1) << "mono";
        EXPECT_EQ(u32(p + 24), 44100u) << "samples per second";
        EXPECT_EQ(u32(p + 28), 88200u) << "bytes per second";
        EXPECT_EQ(u16(p + 32), 2) << "bytes per sample frame";
        EXPECT_EQ(u16(p + 34), 16) << "bits per sample";
        EXPECT_EQ(tag(p + 36), "data");
        EXPECT_EQ(u32(p + 40), 2 * n) << "the samples' bytes, " << n;
    }
}

TEST(WavHeader, RefusesMoreSamplesThanItsSizesCount)
{
    SoundWavHeader h{};
    // A marker that differs from the 'R' a header begins with, so a header begun before the
    // refusal would show.
    h[0] = 0x5A;
    EXPECT_EQ(sound_wav_header(sound_wav_max_samples + 1, &h), 1);
    EXPECT_EQ(h[0], 0x5A) << "left unchanged";
}

// Samples across the range, more of them than the writer encodes at a time.
std::vector<int16_t> test_samples()
{
    std::vector<int16_t> s = {-32768, -1, 0, 1, 32767, 0x1234, -0x1234};
    // The cast keeps the low 16 bits, which scatters the products over the whole int16_t range.
    // With the seven edge values this makes 10007 samples.
    for (int i = 0; i < 10000; ++i)
        s.push_back(static_cast<int16_t>(i * 7919));
    return s;
}

TEST(WavWrite, WritesTheHeaderThenEverySampleLowByteFirst)
{
    const std::vector<int16_t> s = test_samples();
    Memory m;
    const SoundSink sink{memory_write, &m};
    ASSERT_EQ(sound_wav_write(&sink, s), 0);
    ASSERT_EQ(m.bytes.size(), 44 + 2 * s.size());
    EXPECT_EQ(u32(m.bytes.data() + 40), 2 * s.size());
    // Sample 5 is 0x1234, whose two bytes differ, so swapped bytes would show here even if u16 had
    // the same mistake.
    EXPECT_EQ(m.bytes[44 + 2 * 5], 0x34);
    EXPECT_EQ(m.bytes[44 + 2 * 5 + 1], 0x12);
    for (size_t i = 0; i < s.size(); ++i)
        ASSERT_EQ(static_cast<int16_t>(u16(m.bytes.data() + 44 + 2 * i)), s[i]) << "sample " << i;
}

TEST(WavWrite, AnEmptyFileIsItsHeader)
{
    Memory m;
    const SoundSink sink{memory_write, &m};
    ASSERT_EQ(sound_wav_write(&sink, {}), 0);
    ASSERT_EQ(m.bytes.size(), 44u);
    EXPECT_EQ(u32(m.bytes.data() + 4), 36u);
    EXPECT_EQ(u32(m.bytes.data() + 40), 0u);
}

TEST(WavWrite, StopsAtTheFirstWriteThatFails)
{
    const std::vector<int16_t> s = test_samples();
    // Failing at write 2 also needs the samples to take at least three writes; with too few of
    // them the call would succeed and return 0.
    for (int fail_at : {0, 1, 2}) {
        Memory m;
        m.fail_at = fail_at;
        const SoundSink sink{memory_write, &m};
        EXPECT_EQ(sound_wav_write(&sink, s), 1) << "write " << fail_at << " fails";
        EXPECT_EQ(m.writes, fail_at + 1) << "nothing written after it";
    }
}

TEST(WavWrite, ThroughAFile)
{
    const std::vector<int16_t> s = test_samples();
    Memory m;
    const SoundSink memory{memory_write, &m};
    ASSERT_EQ(sound_wav_write(&memory, s), 0);

    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    const SoundSink file = sound_sink_file(f);
    ASSERT_EQ(sound_wav_write(&file, s), 0);
    // The stream was last written to, so it must be flushed or repositioned before it is read;
    // checking the flush also catches bytes that never reached the file.
    ASSERT_EQ(fflush(f), 0);
    rewind(f);
    // One byte of room beyond the expected size lets fread return a larger count if the file is
    // too long. The spare byte is dropped before the comparison.
    std::vector<uint8_t> back(m.bytes.size() + 1);
    EXPECT_EQ(fread(back.data(), 1, back.size(), f), m.bytes.size());
    back.resize(m.bytes.size());
    EXPECT_EQ(back, m.bytes);
    fclose(f);

    // The stream is open for reading only, so writing to it fails whatever the device itself would
    // accept.
    FILE* read_only = fopen("/dev/null", "r");
    ASSERT_NE(read_only, nullptr);
    const SoundSink refusing = sound_sink_file(read_only);
    EXPECT_EQ(sound_wav_write(&refusing, s), 1);
    fclose(read_only);
}

// A second of the beep as a file: a reader gets back 44 100 samples of 500 Hz.
TEST(WavWrite, ABeepReadsBackAsItsTone)
{
    SoundState beep;
    beep.sounding = true;
    const std::vector<int16_t> s = tone_play_at(sound_wav_rate, {{beep, sound_wav_rate}});
    Memory m;
    const SoundSink sink{memory_write, &m};
    ASSERT_EQ(sound_wav_write(&sink, s), 0);
    // The rate and the sample count come from the file's own header, so a wrong field there would
    // shift the measured frequency or the length.
    const uint32_t rate = u32(m.bytes.data() + 24);
    std::vector<int16_t> back(u32(m.bytes.data() + 40) / 2);
    for (size_t i = 0; i < back.size(); ++i)
        back[i] = static_cast<int16_t>(u16(m.bytes.data() + 44 + 2 * i));
    EXPECT_EQ(back.size(), 44100u);
    EXPECT_NEAR(tone_frequency(back, rate), 500.0, 0.5);
}

}  // namespace
