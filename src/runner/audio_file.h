// --audio: the run's sound as a WAV file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

struct SoundScore;

// Writes the WAV file of the first `samples` samples of `score` to `stream`.
// False, with *reason, when a write failed.
bool audio_file_write(FILE* stream, const SoundScore& score, uint64_t samples, std::string* reason);
