/*
 * Saves and loads the localization records in two forms: binary files at a path the caller gives,
 * and JSON files in the game resources folder. Both forms share one whole-file reader and one
 * whole-file writer, and the codecs only turn records into bytes and back. A load first asks
 * whether the file is there, so an absent one gives no object, while damaged content throws.
 * Errors from a codec are thrown again with the file's path in front.
 */
#include "game/localization/Utils.h"

#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "game/localization/BinaryEncoding.h"
#include "game/localization/DataError.h"
#include "game/localization/PanelOptions.h"
#include "game/localization/Prefix.h"
#include "game/localization/ResourceJson.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <type_traits>

namespace Vantrel {

namespace fs = std::filesystem;

std::string Utils::ReadWholeFile(const std::string& path) {
    std::error_code ec;
    // Opening a folder as a stream can succeed on Linux, so it is refused here with a clear
    // message.
    if (fs::is_directory(path, ec)) throw DataError(path + ": is a folder, not a file");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DataError(path + ": cannot be read: " + std::strerror(errno));
    std::ostringstream bytes;
    // An empty file inserts nothing, which sets the fail state of bytes and not of in, so the
    // result is an empty string and no error.
    bytes << in.rdbuf();
    if (in.bad()) throw DataError(path + ": read failed");
    return bytes.str();
}

// Writes a fresh file next to the target and renames it over the target, so readers see the old
// file or the new one, never half of one. A new file is created with its final mode (and the
// old file's mode never carries over), which keeps an owner-only file owner-only.
void Utils::WriteWholeFile(const std::string& path, std::string_view bytes, bool ownerOnly) {
    const fs::path target(path);
    if (target.has_parent_path())
        if (const auto error = engine::EnsureDataFolder(target.parent_path()))
            throw DataError(path + ": cannot create its folder: " + error.message());
    // The temporary file lies in the target's own folder because rename cannot cross file systems.
    // One left over from an interrupted save is removed first, since O_EXCL refuses a name that
    // exists.
    const std::string temp = path + ".saving";
    ::unlink(temp.c_str());
    const mode_t mode = ownerOnly ? 0600 : 0644;
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) throw DataError(path + ": cannot be written: " + std::strerror(errno));
    // Holds the first error number, 0 while all is well. Once it is set, the remaining writes, the
    // fsync and the rename are skipped, so an incomplete file never replaces the target; only the
    // close still runs.
    int why = 0;
    // The umask can take bits away from the mode given to open; fchmod sets exactly 0600 whatever
    // the umask is.
    if (ownerOnly && ::fchmod(fd, 0600) != 0) why = errno;
    // write may take only part of what it is given. With 10 bytes and a first call that takes 6,
    // the next call starts at byte 6 with 4 left. A call interrupted by a signal (EINTR) is simply
    // repeated.
    for (std::size_t done = 0; !why && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += static_cast<std::size_t>(n);
        else if (n == 0) why = EIO;
        else if (errno != EINTR) why = errno;
    }
    // The bytes must reach the disk before the rename, or a power loss could leave the target's
    // name on a file without its contents.
    if (!why && ::fsync(fd) != 0) why = errno;
    if (::close(fd) != 0 && !why) why = errno;
    if (!why && ::rename(temp.c_str(), path.c_str()) != 0) why = errno;
    if (why) {
        ::unlink(temp.c_str());
        throw DataError(path + ": cannot be written: " + std::strerror(why));
    }
}

// The file mode follows from the record's type, so no caller has to ask for it. Encoding is
// finished before the writer starts, so a record that cannot be encoded leaves the old file
// untouched.
template <class T> void Utils::SaveDataEditor(const T& data, const std::string& dataPath) {
    WriteWholeFile(dataPath, BinaryEncoding::Encode(data), std::is_same_v<T, PanelOptions>);
}

template <class T> std::optional<T> Utils::LoadDataEditor(const std::string& dataPath) {
    if (!FileExist(dataPath)) return std::nullopt;
    // The read stays outside the try block because its errors already name the path; only those of
    // Decode need it added.
    const std::string bytes = ReadWholeFile(dataPath);
    try {
        return BinaryEncoding::Decode<T>(bytes);
    } catch (const DataError& e) {
        throw DataError(dataPath + ": " + e.what());
    }
}

namespace {
// "AILocalize" becomes "/AILocalize.json" below the resources folder.
std::string ResourceFile(std::string_view resourcePath) {
    return Prefix::GameResources() + "/" + std::string(resourcePath) + ".json";
}
} // namespace

template <class T> std::string Utils::SaveDataResources(const T& data, std::string_view resourcePath) {
    const std::string path = ResourceFile(resourcePath);
    std::string text;
    try {
        text = ResourceJson::Encode(data);
    } catch (const DataError& e) {
        throw DataError(path + ": " + e.what());
    }
    WriteWholeFile(path, text, false);
    return path;
}

template <class T> std::optional<T> Utils::LoadDataResources(std::string_view resourcePath) {
    const std::string path = ResourceFile(resourcePath);
    if (!FileExist(path)) return std::nullopt;
    const std::string text = ReadWholeFile(path);
    try {
        return ResourceJson::Decode<T>(text);
    } catch (const DataError& e) {
        throw DataError(path + ": " + e.what());
    }
}

// The template bodies are visible in this file alone, so a caller elsewhere links only for the
// types listed here. A new record type needs its own lines. PanelOptions has them for the editor
// pair only and so cannot be saved or loaded as a game resource.
template void Utils::SaveDataEditor(const std::vector<LocalizeData>&, const std::string&);
template void Utils::SaveDataEditor(const std::vector<LanguageType>&, const std::string&);
template void Utils::SaveDataEditor(const SupportedLanguage&, const std::string&);
template void Utils::SaveDataEditor(const PanelOptions&, const std::string&);
template std::optional<std::vector<LocalizeData>> Utils::LoadDataEditor(const std::string&);
template std::optional<std::vector<LanguageType>> Utils::LoadDataEditor(const std::string&);
template std::optional<SupportedLanguage> Utils::LoadDataEditor(const std::string&);
template std::optional<PanelOptions> Utils::LoadDataEditor(const std::string&);
template std::optional<std::vector<LocalizeData>> Utils::LoadDataResources(std::string_view);
template std::optional<std::vector<LanguageType>> Utils::LoadDataResources(std::string_view);
template std::optional<SupportedLanguage> Utils::LoadDataResources(std::string_view);
template std::string Utils::SaveDataResources(const std::vector<LocalizeData>&, std::string_view);
template std::string Utils::SaveDataResources(const std::vector<LanguageType>&, std::string_view);
template std::string Utils::SaveDataResources(const SupportedLanguage&, std::string_view);

// True for a folder as well; a load of one then goes on to ReadWholeFile, which throws.
bool Utils::FileExist(const std::string& dataPath) {
    std::error_code ec;
    return fs::exists(dataPath, ec);
}

void Utils::DeleteData(const std::string& saveFileName) {
    if (!FileExist(saveFileName)) {
        engine::Log::Error("Save file could not find !");
        return;
    }
    // With an error code given, a failed removal is not thrown as a filesystem exception but
    // reaches the caller as a DataError.
    std::error_code ec;
    if (!fs::remove(saveFileName, ec)) throw DataError(saveFileName + ": cannot be deleted: " + ec.message());
}

} // namespace Vantrel
