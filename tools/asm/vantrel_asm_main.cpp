// vantrel-asm <in.asm> <out.ch8>: assembles one source file into a program
// file. On any fault it prints one line, leaves no output file behind (so a
// build cannot pick up a stale program) and exits with status 1.
#include "assembler.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

bool read_file(const char* path, std::string* text) {
    FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return false;
    char buffer[4096];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) text->append(buffer, count);
    bool ok = std::ferror(file) == 0;
    std::fclose(file);
    return ok;
}

bool write_file(const char* path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::puts("usage: vantrel-asm <in.asm> <out.ch8>");
        return 1;
    }
    const char* input = argv[1];
    const char* output = argv[2];
    std::string source;
    if (!read_file(input, &source)) {
        std::printf("vantrel-asm: cannot read %s\n", input);
        return 1;
    }
    std::vector<uint8_t> image;
    std::string error;
    if (!asm_assemble(source, &image, &error)) {
        std::printf("vantrel-asm: %s: %s\n", input, error.c_str());
        std::remove(output);
        return 1;
    }
    if (!write_file(output, image)) {
        std::printf("vantrel-asm: cannot write %s\n", output);
        std::remove(output);
        return 1;
    }
    return 0;
}
