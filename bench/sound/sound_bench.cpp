// The sound's cost: the tone generator filling the window's 512-sample
// buffers, and the callback's whole fill (the state read from the exchange
// too). The counter sound_per_cpu is the seconds of sound at 44 100 Hz made
// per second of CPU time: the work takes 100 / sound_per_cpu per cent of one
// core when it keeps up with real time (1 % of a core at 100).
#include "sound/sound.h"
#include "window/window_audio.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>

namespace {

constexpr size_t kBuffer = window_audio_buffer_samples;

void count(benchmark::State& state)
{
    const double seconds_of_sound = static_cast<double>(state.iterations()) * kBuffer / window_audio_rate;
    state.counters["sound_per_cpu"] = benchmark::Counter(seconds_of_sound, benchmark::Counter::kIsRate);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kBuffer));
}

SoundState buzzer(int kind)
{
    SoundState s;
    s.sounding = kind != 0;
    if (kind >= 2) {
        s.has_pattern = true;
        for (int i = 0; i < 16; ++i)
            s.pattern[i] = static_cast<uint8_t>(0x5A ^ (i * 37));
        s.pitch = kind == 2 ? 64 : 255;
    }
    return s;
}

// 0: silent, 1: the beep, 2: a pattern at pitch 64, 3: a pattern at pitch 255
// (more bits than samples).
void BM_ToneFill512(benchmark::State& state)
{
    SoundTone t;
    if (sound_tone_init(&t, window_audio_rate) != 0)
        std::abort();
    const SoundState s = buzzer(static_cast<int>(state.range(0)));
    std::array<int16_t, kBuffer> out;
    for (auto _ : state) {
        sound_tone_fill(&t, &s, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    count(state);
}
BENCHMARK(BM_ToneFill512)->Arg(0)->Arg(1)->Arg(2)->Arg(3);

// A buzzer turned on and off every buffer: a ramp in each one.
void BM_ToneFill512Ramps(benchmark::State& state)
{
    SoundTone t;
    if (sound_tone_init(&t, window_audio_rate) != 0)
        std::abort();
    const SoundState on = buzzer(1);
    const SoundState off = buzzer(0);
    std::array<int16_t, kBuffer> out;
    bool sounding = false;
    for (auto _ : state) {
        sounding = !sounding;
        sound_tone_fill(&t, sounding ? &on : &off, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    count(state);
}
BENCHMARK(BM_ToneFill512Ramps);

// The callback's fill with the beep, as SDL's thread calls it; range(0) is
// the device's channels.
void BM_WindowAudioFill512(benchmark::State& state)
{
    static WindowAudio a;
    const int channels = static_cast<int>(state.range(0));
    if (window_audio_ready(&a, window_audio_rate, channels) != 0)
        std::abort();
    const SoundState s = buzzer(1);
    window_audio_publish(&a, &s);
    std::array<int16_t, kBuffer * 2> out;
    for (auto _ : state) {
        window_audio_fill(&a, out.data(), kBuffer);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    count(state);
}
BENCHMARK(BM_WindowAudioFill512)->Arg(1)->Arg(2);

}  // namespace
