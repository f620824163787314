// Word lookups over the shipped entries: Convert runs every frame for some HUD texts.
#include "game/localization/LocalizeManager.h"
#include "game/localization/Prefix.h"

#include <benchmark/benchmark.h>

using namespace Vantrel;

namespace {

LocalizeManager& Shipped() {
    static LocalizeManager manager = [] {
        Prefix::UseGameResources(CITYDRIVE_ASSETS_DIR "/localization");
        LocalizeManager m;
        m.Initialize();
        m.defaultLanguage = SupportedLanguage::Hungarian; // the last word of every entry
        return m;
    }();
    return manager;
}

void ConvertLastEntry(benchmark::State& state) {
    LocalizeManager& m = Shipped();
    for (auto _ : state) benchmark::DoNotOptimize(m.Convert("YOU MUST BE FASTER"));
}
BENCHMARK(ConvertLastEntry);

void ConvertUnknownWord(benchmark::State& state) {
    LocalizeManager& m = Shipped();
    for (auto _ : state) benchmark::DoNotOptimize(m.Convert("NO SUCH WORD"));
}
BENCHMARK(ConvertUnknownWord);

} // namespace
