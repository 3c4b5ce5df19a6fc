/*
 * Gives a test its own directory on disk, with helpers to write, read and list files in it. The
 * TempFolder constructor creates the directory or aborts the program, so a test body never starts
 * without one; path_ is set there once and the destructor deletes the whole tree. WriteBytes and
 * ReadBytes are independent of the class and take full paths, such as those Path() builds.
 */
#pragma once
// A fresh folder per test, removed with everything in it afterwards.
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace kazelo::test {

class TempFolder {
  public:
#ifdef _WIN32
    // Windows has no mkdtemp: try numbered names until one is new.
    TempFolder() {
        const auto base = std::filesystem::temp_directory_path();
        const unsigned seed = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(this));
        // A name already taken makes create_directory return false, and the loop goes on to the
        // next number.
        for (unsigned i = 0; i < 1000; ++i) {
            const auto candidate = base / ("kazelo-" + std::to_string(seed + i));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) {
                path_ = candidate.string();
                return;
            }
        }
        std::abort();
    }
#else
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kazelo-XXXXXX").string();
        // mkdtemp creates the folder and overwrites the six X in the buffer, so pattern holds the
        // real name only after this call.
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
#endif
    // A copy would share path_, and the first of the two to be destroyed would delete the folder
    // under the other.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        // Tests may have taken permissions away; give them back so that everything goes.
        std::error_code ignored;
#ifndef _WIN32
        for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
             it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
            // The mode is changed before increment() descends into the folder, so a locked one can
            // be opened. Links are skipped because chmod follows them and would alter a target
            // outside the tree.
            if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
                ::chmod(it->path().c_str(), 0700);
            }
        }
        ::chmod(path_.c_str(), 0700);
#endif
        std::filesystem::remove_all(path_, ignored);
    }

    std::string Path(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

    // The names in the folder, sorted; shows a temporary file left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

  private:
    std::string path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened gives nullopt, while an empty file gives an empty string.
inline std::optional<std::string> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool RunningAsRoot() {
#ifdef _WIN32
    return false;
#else
    return ::geteuid() == 0;
#endif
}

}  // namespace kazelo::test
