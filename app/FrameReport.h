#pragma once
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

#include <nlohmann/json.hpp>

#include <optional>

#include <string>
#include <vector>

// Figures of one run for --report: per-frame CPU times, draw calls, object counts, peak memory.
class FrameReport {
public:
    // frameMs: the whole frame as the loop saw it (including waiting for the GPU, not the pacing
    // sleep); uiLayoutMs: the UI toolkit's end-of-frame layout, a part of timing.update.
    void Add(const engine::FrameTiming& timing, const engine::RenderStats* render, double frameMs, double uiLayoutMs);
    // Writes the JSON; false (and a message on stderr) when the file cannot be written.
    bool Write(const std::string& path, const engine::Engine& engine, const engine::Renderer* renderer,
               double startupMs) const;

    // The pursuits an autoplay run played out; written when there are any.
    nlohmann::json pursuits = nlohmann::json::array();
    // The missions an autoplay run played; written when it ran.
    std::optional<nlohmann::json> autoplay;

private:
    std::vector<double> update_, physics_, render_, submit_, frame_, gameLogic_, ui_;
    std::vector<double> drawCalls_, batches_;
};
