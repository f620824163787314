#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_font_t;

namespace engine {

// Where the fonts are. CITYDRIVE_FONT_DIR, when set and not empty, wins over fontDir.
struct FontConfig {
    std::string fontDir = "/usr/share/fonts";
};

// Every face the game draws with. A face id is one of these values; glyph ids belong to a face.
enum FaceId : uint16_t {
    LatinFace,       // Noto Sans: Latin, Greek, Cyrillic, digits and punctuation
    ArabicFace,      // Noto Sans Arabic
    HebrewFace,      // Noto Sans Hebrew
    ThaiFace,        // Noto Sans Thai
    JapaneseFace,    // Noto Sans CJK JP (kana, kanji)
    KoreanFace,      // Noto Sans CJK KR (hangul)
    SimplifiedFace,  // Noto Sans CJK SC
    TraditionalFace, // Noto Sans CJK TC
    FaceCount
};

// Vertical metrics in ems (multiply by the pixel size). descent is positive, below the baseline.
struct FaceMetrics {
    float ascent = 0;
    float descent = 0;
    float lineGap = 0;
};

// The Noto fonts of the fallback chain, opened once. Finds each file anywhere under the font
// folder. A missing file (or a collection without the wanted face) is one error at start that
// names everything missing: the constructor logs it and throws std::runtime_error.
class FontLibrary {
public:
    explicit FontLibrary(const FontConfig& config = {});
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The folder that was searched (after the environment override).
    const std::string& FontDir() const { return fontDir_; }

    const std::string& FamilyName(FaceId face) const { return faces_[face].family; }
    const FaceMetrics& Metrics(FaceId face) const { return faces_[face].metrics; }
    float UnitsPerEm(FaceId face) const { return faces_[face].unitsPerEm; }
    bool HasGlyph(FaceId face, char32_t cp) const;

    // The CJK face whose regional glyph forms suit a BCP-47-ish language tag: "ja" Japanese,
    // "ko" Korean, "zh-Hant"/"zh-TW"/"zh-HK" traditional, other "zh" simplified; any other
    // language gets the Japanese face.
    static FaceId CjkFaceFor(std::string_view language);

    // HarfBuzz font at a scale of one unit per font unit (shaping works in ems).
    hb_font_t* ShapingFont(FaceId face) const { return faces_[face].shaping; }
    // FreeType face for rasterizing; its pixel size is whatever the last user set.
    FT_FaceRec_* RasterFace(FaceId face) const { return faces_[face].raster; }

private:
    void Release();

    struct Face {
        std::string family;
        FaceMetrics metrics;
        float unitsPerEm = 1000;
        hb_font_t* shaping = nullptr;
        FT_FaceRec_* raster = nullptr;
    };

    std::string fontDir_;
    FT_LibraryRec_* library_ = nullptr;
    std::array<Face, FaceCount> faces_{};
};

} // namespace engine
