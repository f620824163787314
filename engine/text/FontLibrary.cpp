/*
 * Loads the faces listed in kSources and answers which one has a character or suits a language.
 * The constructor finds the files, picks the wanted face from each, opens it in FreeType and in
 * HarfBuzz, and reads its metrics. It either fills the entry of every listed face or releases what
 * it opened and throws, so HasGlyph uses an entry without checking it. Release serves both the
 * failed constructor and the destructor.
 */
#include "engine/text/FontLibrary.h"

#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

struct FaceSource {
    FaceId id;
    const char* file;
    const char* family; // the face to take from a collection
    // Used only in the message about missing fonts.
    const char* purpose;
};

// Every row is required. The last four name the same collection, so family tells them apart.
constexpr FaceSource kSources[] = {
    {LatinFace, "NotoSans-Regular.ttf", "Noto Sans", "Latin, Greek and Cyrillic"},
    {ArabicFace, "NotoSansArabic-Regular.ttf", "Noto Sans Arabic", "Arabic"},
    {HebrewFace, "NotoSansHebrew-Regular.ttf", "Noto Sans Hebrew", "Hebrew"},
    {ThaiFace, "NotoSansThai-Regular.ttf", "Noto Sans Thai", "Thai"},
    {JapaneseFace, "NotoSansCJK-Regular.ttc", "Noto Sans CJK JP", "Japanese"},
    {KoreanFace, "NotoSansCJK-Regular.ttc", "Noto Sans CJK KR", "Korean"},
    {SimplifiedFace, "NotoSansCJK-Regular.ttc", "Noto Sans CJK SC", "simplified Chinese"},
    {TraditionalFace, "NotoSansCJK-Regular.ttc", "Noto Sans CJK TC", "traditional Chinese"},
};

// File name -> full path of every file under the folder (the first one found wins).
std::map<std::string, std::string> FilesUnder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    std::error_code error;
    // The error_code forms don't throw: a missing folder just gives an empty map, which the
    // constructor reports as missing fonts.
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error)) files.emplace(it->path().filename().string(), it->path().string());
    }
    return files;
}

// The family name of each face in a font file (one entry for a plain font, several for a collection).
std::vector<std::string> FamiliesIn(FT_Library library, const std::string& path) {
    std::vector<std::string> families;
    FT_Face probe = nullptr;
    // Index -1 asks FreeType only for the number of faces. A file it cannot open gives an empty
    // list.
    if (FT_New_Face(library, path.c_str(), -1, &probe) != 0) return families;
    const long count = probe->num_faces;
    FT_Done_Face(probe);
    for (long index = 0; index < count; ++index) {
        std::string family;
        if (FT_New_Face(library, path.c_str(), index, &probe) == 0) {
            if (probe->family_name) family = probe->family_name;
            FT_Done_Face(probe);
        }
        // Also added when empty, so that an entry's position stays the face index.
        families.push_back(family);
    }
    return families;
}

} // namespace

FontLibrary::FontLibrary(const FontConfig& config) {
    const char* overrideDir = std::getenv("CITYDRIVE_FONT_DIR");
    // A set but empty variable counts as unset.
    fontDir_ = overrideDir && *overrideDir ? overrideDir : config.fontDir;

    const auto files = FilesUnder(fontDir_);
    if (FT_Init_FreeType(&library_) != 0) throw std::runtime_error("FreeType could not start");

    std::string missing;
    // Several rows can name one path, so its families are read once and its blob is shared.
    std::map<std::string, std::vector<std::string>> familiesByPath;
    std::map<std::string, hb_blob_t*> blobs;
    for (const FaceSource& source : kSources) {
        const auto found = files.find(source.file);
        long index = -1;
        if (found != files.end()) {
            auto cached = familiesByPath.find(found->second);
            if (cached == familiesByPath.end())
                cached = familiesByPath.emplace(found->second, FamiliesIn(library_, found->second)).first;
            for (size_t i = 0; i < cached->second.size() && index < 0; ++i) {
                if (cached->second[i] == source.family) index = static_cast<long>(i);
            }
        }
        if (index < 0) {
            missing += std::string(missing.empty() ? "" : ", ") + source.file + " (" + source.family + ", for " +
                       source.purpose + ")";
            // Going on lets one message list every font that is missing.
            continue;
        }
        const std::string& path = found->second;
        Face& face = faces_[source.id];
        face.family = source.family;
        if (FT_New_Face(library_, path.c_str(), index, &face.raster) != 0) {
            face.raster = nullptr;
            missing += std::string(missing.empty() ? "" : ", ") + path + " (unreadable)";
            continue;
        }
        hb_blob_t*& blob = blobs[path];
        if (!blob) blob = hb_blob_create_from_file(path.c_str());
        hb_face_t* shapingFace = hb_face_create(blob, static_cast<unsigned>(index));
        face.shaping = hb_font_create(shapingFace);
        // The font holds its own reference to the face, and the face to the blob, so dropping ours
        // here and after the loop leaves both alive until hb_font_destroy.
        hb_face_destroy(shapingFace);
        face.unitsPerEm = static_cast<float>(hb_face_get_upem(hb_font_get_face(face.shaping)));
        hb_font_extents_t extents{};
        hb_font_get_h_extents(face.shaping, &extents);
        // A new HarfBuzz font is scaled to its units per em, so the division gives fractions of
        // the font size: 1069 of 1000 becomes 1.069. The descender is negative below the baseline,
        // hence the sign.
        face.metrics = {extents.ascender / face.unitsPerEm, -extents.descender / face.unitsPerEm,
                        extents.line_gap / face.unitsPerEm};
    }
    for (auto& [path, blob] : blobs) hb_blob_destroy(blob);

    if (!missing.empty()) {
        // A constructor that throws gets no destructor call, so the handles have to be released
        // here.
        Release();
        const std::string message = "Missing fonts under " + fontDir_ + ": " + missing +
                                    ". Install fonts-noto-core and fonts-noto-cjk, or point "
                                    "CITYDRIVE_FONT_DIR at a folder that holds them.";
        Log::Error(message);
        throw std::runtime_error(message);
    }
}

FontLibrary::~FontLibrary() { Release(); }

void FontLibrary::Release() {
    // Faces go before the library, since FT_Done_FreeType destroys those still open. The nulls
    // make a second call do nothing.
    for (Face& face : faces_) {
        if (face.shaping) hb_font_destroy(face.shaping);
        if (face.raster) FT_Done_Face(face.raster);
        face.shaping = nullptr;
        face.raster = nullptr;
    }
    if (library_) FT_Done_FreeType(library_);
    library_ = nullptr;
}

bool FontLibrary::HasGlyph(FaceId face, char32_t cp) const {
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the font's missing-glyph shape, so it counts as not found.
    return hb_font_get_nominal_glyph(faces_[face].shaping, cp, &glyph) && glyph != 0;
}

FaceId FontLibrary::CjkFaceFor(std::string_view language) {
    std::string tag;
    // Brings "zh_TW" to "zh-tw", which then matches "-tw" below. The cast is needed because
    // tolower is undefined for most negative values.
    for (char c : language) tag += c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto primary = tag.substr(0, tag.find('-'));
    if (primary == "ko") return KoreanFace;
    // Everything but Korean and Chinese, the empty language included, takes the Japanese face.
    if (primary != "zh") return JapaneseFace;
    for (const char* traditional : {"-hant", "-tw", "-hk", "-mo"}) {
        if (tag.find(traditional) != std::string::npos) return TraditionalFace;
    }
    return SimplifiedFace;
}

} // namespace engine
