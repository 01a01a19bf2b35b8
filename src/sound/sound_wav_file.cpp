// The one place of the sound code that does I/O: a sink onto a stdio stream.
#include "sound/sound_wav.h"

namespace {

int write_file(void* context, const uint8_t* bytes, size_t size)
{
    return fwrite(bytes, 1, size, static_cast<FILE*>(context)) == size ? 0 : 1;
}

}  // namespace

SoundSink sound_sink_file(FILE* f)
{
    return SoundSink{write_file, f};
}
