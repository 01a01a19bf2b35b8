/*
 * Plays the buzzer through SDL's callback, which runs on SDL's audio thread while the machine's
 * thread opens, publishes and closes. Opening publishes the first state, settles a format with
 * SDL, readies the tone generator and only then unpauses the device. From then on each callback
 * takes the latest state from the exchange and turns it into samples. The `ready` flag guards the
 * tone and channel count: it is set after both are filled in, and until then the output is
 * silence.
 */
#include "window/window_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

void say_no_sound(const char* reason)
{
    printf("vantrel: no sound: %s\n", reason);
}

// SDL hands over bytes with no promise of alignment or size: the samples are
// made in a buffer of our own and copied.
void callback(void* userdata, Uint8* stream, int len)
{
    WindowAudio* a = static_cast<WindowAudio*>(userdata);
    // Keeps a negative length from turning into a huge size_t below.
    if (len <= 0)
        return;
    if (!a->ready.load(std::memory_order_acquire)) {
        std::memset(stream, 0, static_cast<size_t>(len));
        return;
    }
    int16_t frames[window_audio_buffer_samples * 2];
    const size_t frame_bytes = sizeof(int16_t) * static_cast<size_t>(a->channels);
    // Whole frames that fit in the 2048 bytes of `frames`: 1024 in mono, 512 in stereo, 4 with 255
    // channels.
    const size_t per_part = sizeof(frames) / frame_bytes;
    size_t left = static_cast<size_t>(len) / frame_bytes;
    while (left > 0) {
        const size_t n = std::min(left, per_part);
        window_audio_fill(a, frames, n);
        std::memcpy(stream, frames, n * frame_bytes);
        stream += n * frame_bytes;
        left -= n;
    }
    // `stream` now points past the last whole frame; what is left is less than one frame and is
    // silenced.
    std::memset(stream, 0, static_cast<size_t>(len) % frame_bytes);
}

}  // namespace

int window_audio_ready(WindowAudio* a, int rate, int channels)
{
    // The sign is checked before the cast, which would make a negative rate a large positive one.
    if (rate <= 0 || channels < 1 || channels > 255 || sound_tone_init(&a->tone, static_cast<uint32_t>(rate)) != 0)
        return 1;
    a->channels = channels;
    // Stored last, with release: a callback that sees true also sees the tone and channel count
    // written above.
    a->ready.store(true, std::memory_order_release);
    return 0;
}

void window_audio_fill(WindowAudio* a, int16_t* out, size_t frames)
{
    const size_t channels = static_cast<size_t>(a->channels);
    if (!a->ready.load(std::memory_order_acquire)) {
        std::fill(out, out + frames * channels, int16_t{0});
        return;
    }
    // Read once, so the whole call plays one state; a change published meanwhile is heard from the
    // next call on.
    const SoundState heard = sound_exchange_read(&a->exchange);
    if (channels == 1) {
        sound_tone_fill(&a->tone, &heard, std::span<int16_t>(out, frames));
        return;
    }
    // The generator makes one channel, so it runs in parts of at most 512 samples, each then
    // repeated across its frame.
    int16_t mono[window_audio_buffer_samples];
    for (size_t done = 0; done < frames;) {
        const size_t n = std::min(frames - done, std::size(mono));
        sound_tone_fill(&a->tone, &heard, std::span<int16_t>(mono, n));
        for (size_t i = 0; i < n; ++i)
            std::fill_n(out + (done + i) * channels, channels, mono[i]);
        done += n;
    }
}

int window_audio_open(WindowAudio* a, const SoundState* initial)
{
    // Before the device starts, so that the first callback already finds the real state and not
    // the default one.
    window_audio_publish(a, initial);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        say_no_sound(SDL_GetError());
        return 1;
    }
    SDL_AudioSpec want{};
    want.freq = window_audio_rate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = window_audio_buffer_samples;
    want.callback = callback;
    want.userdata = a;
    SDL_AudioSpec have{};
    int opened = SDL_OpenAudio(&want, &have);
    if (opened == 0 && have.format != AUDIO_S16SYS) {
        // Any rate and any number of channels will do; other sample formats
        // are SDL's to convert, which it does when not asked what it gave.
        SDL_CloseAudio();
        // With no place to report what it got, SDL converts to the format asked for, so `want`
        // describes what the callback must fill.
        opened = SDL_OpenAudio(&want, nullptr);
        have = want;
    }
    if (opened != 0) {
        say_no_sound(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 1;
    }
    if (window_audio_ready(a, have.freq, have.channels) != 0) {
        SDL_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        char reason[80];
        snprintf(reason, sizeof(reason), "SDL offers %d Hz and %d channels", have.freq, have.channels);
        say_no_sound(reason);
        return 1;
    }
    a->open = true;
    // SDL opens the device paused; the callback starts here, when the tone is ready.
    SDL_PauseAudio(0);
    return 0;
}

void window_audio_publish(WindowAudio* a, const SoundState* s)
{
    sound_exchange_write(&a->exchange, s);
}

void window_audio_close(WindowAudio* a)
{
    if (!a->open)
        return;
    // No callback runs once this returns, so `ready` can be cleared after it.
    SDL_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    a->open = false;
    a->ready.store(false, std::memory_order_release);
}
