/*
 * Streams a sound score out as WAV and words any failure.
 */
#include "runner/audio_file.h"

#include "files/files.h"
#include "sound/sound_score.h"

#include <cerrno>

bool audio_file_write(FILE* stream, const SoundScore& score, uint64_t samples, std::string* reason)
{
    // A stale errno from an earlier call would otherwise be reported as the reason.
    errno = 0;
    const SoundSink sink = sound_sink_file(stream);
    if (sound_score_write_wav(&score, samples, &sink) == 0)
        return true;
    *reason = errno != 0 ? files_error_text(errno) : "cannot be written";
    return false;
}
