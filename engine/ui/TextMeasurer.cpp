#include "engine/ui/TextMeasurer.h"

#include "engine/ui/FixedAdvanceMeasurer.h"

namespace engine {

namespace {
TextMeasurer* g_current = nullptr;
} // namespace

void TextMeasurer::SetCurrent(TextMeasurer* measurer) { g_current = measurer; }

TextMeasurer& TextMeasurer::Current() {
    static FixedAdvanceMeasurer fallback;
    return g_current ? *g_current : fallback;
}

} // namespace engine
