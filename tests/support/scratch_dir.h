// A private directory under /tmp for the files a test writes; it goes away,
// with everything in it, when the test ends.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class ScratchDir {
public:
    ScratchDir()
    {
        char pattern[] = "/tmp/vantrel-test-XXXXXX";
        if (mkdtemp(pattern))
            path_ = pattern;
    }
    ~ScratchDir()
    {
        if (!path_.empty())
            std::filesystem::remove_all(path_);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // Empty when the directory could not be made.
    const std::string& path() const { return path_; }

    // Writes `bytes` to a file of that name in the directory; returns its path.
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const
    {
        std::string file = path_ + "/" + name;
        std::ofstream f(file, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
    }

private:
    std::string path_;
};
