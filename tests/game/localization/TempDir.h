/*
 * Gives tests a temporary folder addressed by plain strings, with files written and read whole as
 * raw bytes.
 */
#pragma once
#include "support/TempFolder.h"

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

// A temporary folder with string paths and whole-file helpers.
class TempDir {
public:
    std::string Path() const { return folder_.Path().string(); }
    std::string operator/(std::string_view name) const { return Path() + "/" + std::string(name); }

    std::string Write(std::string_view name, std::string_view bytes) const {
        const std::string file = *this / name;
        // Replaces earlier contents. The unnamed stream closes at the end of this statement, so
        // the bytes are written out before the path is returned.
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    static std::string Read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    TempFolder folder_;
};
