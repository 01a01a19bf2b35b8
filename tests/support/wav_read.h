// Reading a WAV file back as a player would: its header's format fields and
// its samples, checked against what the file's own sizes say.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct WavRead {
    bool ok = false;      // a whole RIFF/WAVE file of one fmt and one data chunk
    std::string problem;  // why not, when not ok
    uint16_t format = 0;  // 1: PCM
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
    std::vector<int16_t> samples;
};

inline WavRead wav_parse(const std::vector<uint8_t>& b)
{
    WavRead w;
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
    };
    auto u16 = [&](size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); };
    auto tag = [&](size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); };
    if (b.size() < 44 || tag(0) != "RIFF" || tag(8) != "WAVE" || tag(12) != "fmt " || tag(36) != "data") {
        w.problem = "not a WAV file of our layout";
        return w;
    }
    if (u32(4) != b.size() - 8 || u32(40) != b.size() - 44) {
        w.problem = "the sizes in the header do not match the file's " + std::to_string(b.size()) + " bytes";
        return w;
    }
    w.format = u16(20);
    w.channels = u16(22);
    w.rate = u32(24);
    w.bits = u16(34);
    if (u32(16) != 16 || u32(28) != w.rate * w.channels * w.bits / 8 || u16(32) != w.channels * w.bits / 8) {
        w.problem = "inconsistent fmt chunk";
        return w;
    }
    w.samples.resize((b.size() - 44) / 2);
    for (size_t i = 0; i < w.samples.size(); ++i)
        w.samples[i] = static_cast<int16_t>(u16(44 + 2 * i));
    w.ok = true;
    return w;
}

inline std::vector<uint8_t> file_bytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

inline WavRead wav_read_file(const std::string& path)
{
    return wav_parse(file_bytes(path));
}
