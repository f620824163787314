// Shaping and layout of a 40-character label: cold (text never seen, so it is shaped) and warm
// (shaping cached, only layout runs). Budget: warm at most 20 us.
#include "engine/text/TextEngine.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// One engine serves the whole run, built at first use, so whatever it has cached or put in its
// atlas for one benchmark is still there for the next.
engine::TextEngine& Engine() {
    static engine::TextEngine engine;
    return engine;
}

struct Label {
    const char* language;
    std::string text; // 40 characters
};

// The benchmarks pick a label by index through state.range(0), so the DenseRange bounds at the end
// must match this array.
const Label kLabels[] = {
    {"en", "Drive to the garage to upgrade your car "},
    {"ar", "قد إلى المرآب لتطوير سيارتك الآن 320 km!"},
    {"th", "ขับรถไปที่อู่เพื่ออัปเกรดรถของคุณตอนนี้!"},
    {"ja", "ガレージに行って車をアップグレードしよう。速く走って警察から逃げて賞金を稼ごう！"},
};

// The same size, box and alignment for all the benchmarks, so their times differ by text and cache
// state and not by layout settings.
engine::LayoutOptions Options(const char* language) {
    engine::LayoutOptions options;
    options.pixelSize = 24;
    options.language = language;
    options.boxWidth = 300;
    options.boxHeight = 120;
    options.horizontal = engine::HorizontalAlign::Center;
    options.vertical = engine::VerticalAlign::Middle;
    return options;
}

// Replaces the last seven characters with a counter so every label is new to the cache.
std::string Unique(const std::string& text, long counter) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%07ld", counter % 10000000);
    // Walk back seven characters in the UTF-8 text.
    size_t cut = text.size();
    // Counts characters, not bytes: a UTF-8 continuation byte has the top bits 10 and is skipped,
    // so the cut falls on a lead byte and never splits a character. For the English label "ur car
    // " goes, and counter 1 gives "Drive to the garage to upgrade yo0000001".
    for (int k = 0; k < 7 && cut > 0;) {
        --cut;
        if ((static_cast<unsigned char>(text[cut]) & 0xC0) != 0x80) ++k;
    }
    return text.substr(0, cut) + digits;
}

void BM_LabelCold(benchmark::State& state) {
    const Label& label = kLabels[state.range(0)];
    const auto options = Options(label.language);
    long counter = 0;
    for (auto _ : state) {
        const std::string text = Unique(label.text, ++counter);
        benchmark::DoNotOptimize(Engine().Layout(text, options));
    }
    state.SetLabel(label.language);
}

void BM_LabelWarm(benchmark::State& state) {
    const Label& label = kLabels[state.range(0)];
    const auto options = Options(label.language);
    // Lays the label out once before timing, so that the loop finds its shaping cached.
    Engine().Layout(label.text, options);
    for (auto _ : state) benchmark::DoNotOptimize(Engine().Layout(label.text, options));
    state.SetLabel(label.language);
}

void BM_LabelWarmBestFit(benchmark::State& state) {
    const Label& label = kLabels[state.range(0)];
    auto options = Options(label.language);
    // Best fit searches for a size between 8 and 48 instead of taking the fixed 24, so this shows
    // what that costs on top of a warm layout.
    options.bestFit = true;
    options.minPixelSize = 8;
    options.maxPixelSize = 48;
    Engine().Layout(label.text, options);
    for (auto _ : state) benchmark::DoNotOptimize(Engine().Layout(label.text, options));
    state.SetLabel(label.language);
}

void BM_AtlasLookupWarm(benchmark::State& state) {
    const auto layout = Engine().Layout(kLabels[0].text, Options("en"));
    // Puts the glyphs into the atlas before timing, so the loop measures lookups and not
    // rasterising. The key must be the same in both places, including the pixel size the layout
    // settled on.
    for (const auto& glyph : layout.glyphs) Engine().Atlas().Glyph(glyph.face, glyph.glyph, layout.pixelSize);
    for (auto _ : state) {
        for (const auto& glyph : layout.glyphs)
            benchmark::DoNotOptimize(Engine().Atlas().Glyph(glyph.face, glyph.glyph, layout.pixelSize));
    }
    // Counts each glyph as an item, so the reported rate is lookups per second and does not depend
    // on the label's length.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(layout.glyphs.size()));
}

} // namespace

// DenseRange includes both ends: 0 to 3 runs each of the four labels.
BENCHMARK(BM_LabelCold)->DenseRange(0, 3);
BENCHMARK(BM_LabelWarm)->DenseRange(0, 3);
BENCHMARK(BM_LabelWarmBestFit)->DenseRange(0, 3);
BENCHMARK(BM_AtlasLookupWarm);
