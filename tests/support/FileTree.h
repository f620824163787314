#pragma once
// What a generator wrote, for comparing it with the committed files.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

// A file's bytes; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Files under root, as paths relative to it.
inline std::set<std::string> FilesUnder(const std::filesystem::path& root) {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root))
        if (e.is_regular_file()) out.insert(std::filesystem::relative(e.path(), root).generic_string());
    return out;
}
