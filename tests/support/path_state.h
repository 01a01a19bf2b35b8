// What a path names, type for type and byte for byte, so that a test can say
// that a run left it exactly as it was, or made it exactly what it expects.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

struct PathState {
    std::string kind;     // "missing", "file", "link", "directory", "fifo", "char device", "block device", "other"
    std::string content;  // a file's bytes, a link's text, a directory's names one a line
    unsigned mode = 0;    // the permission bits
    unsigned long long device = 0;  // a device node's number
    bool operator==(const PathState&) const = default;
};

inline std::vector<std::string> directory_names(const std::string& path)
{
    std::vector<std::string> names;
    if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The path itself: a symbolic link is described, not followed.
inline PathState path_state(const std::string& path)
{
    PathState s;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) {
        s.kind = "missing";
        return s;
    }
    s.mode = st.st_mode & 07777;
    if (S_ISREG(st.st_mode)) {
        s.kind = "file";
        std::ifstream in(path, std::ios::binary);
        s.content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } else if (S_ISLNK(st.st_mode)) {
        s.kind = "link";
        s.mode = 0;
        char text[4096];
        const ssize_t n = readlink(path.c_str(), text, sizeof text);
        s.content.assign(text, n > 0 ? static_cast<size_t>(n) : 0);
    } else if (S_ISDIR(st.st_mode)) {
        s.kind = "directory";
        for (const std::string& name : directory_names(path))
            s.content += name + "\n";
    } else if (S_ISFIFO(st.st_mode)) {
        s.kind = "fifo";
    } else if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) {
        s.kind = S_ISCHR(st.st_mode) ? "char device" : "block device";
        s.device = st.st_rdev;
    } else {
        s.kind = "other";
    }
    return s;
}

inline PathState file_state(const std::string& content, unsigned mode)
{
    return {"file", content, mode, 0};
}

inline std::ostream& operator<<(std::ostream& os, const PathState& s)
{
    os << s.kind;
    if (s.kind == "file" || s.kind == "directory" || s.kind == "fifo")
        os << " mode " << std::oct << s.mode << std::dec;
    if (s.kind == "char device" || s.kind == "block device")
        os << " " << s.device;
    if (!s.content.empty())
        os << " holding " << s.content.size() << " bytes \"" << s.content.substr(0, 60) << "\"";
    return os;
}

// The permission bits a new file gets here: 0666 without the umask.
inline unsigned new_file_mode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666u & ~static_cast<unsigned>(mask);
}
