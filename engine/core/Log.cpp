/*
 * Sends log lines to one shared sink, filtered by a minimum level, with a mutex guarding both. A
 * capture swaps in a recording sink on construction and puts the previous one back on destruction.
 * Captures that overlap must therefore end in the reverse order of their start.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {

class StderrSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override {
        // A string_view need not end in a null character, so the precision bounds the read.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(line.size()), line.data());
    }
};

struct LogState {
    std::mutex mutex;
    std::shared_ptr<LogSink> sink = std::make_shared<StderrSink>();
    LogLevel minimum = LogLevel::Info;
};

LogState& State() {
    // Built on first use, so logging works even from the initializers of other static objects.
    static LogState state;
    return state;
}

} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void RecordingLogSink::Write(LogLevel level, std::string_view line) {
    entries_.push_back({level, std::string(line)});
}

bool RecordingLogSink::Contains(std::string_view text) const {
    for (const auto& e : entries_)
        if (e.line.find(text) != std::string::npos) return true;
    return false;
}

std::shared_ptr<LogSink> Log::SetSink(std::shared_ptr<LogSink> sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    auto previous = s.sink;
    s.sink = sink ? std::move(sink) : std::make_shared<StderrSink>();
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.minimum = level;
}

void Log::Write(LogLevel level, std::string_view line) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // A recording sink gets lines below the minimum too. The lock is held through the sink's
    // Write, so a sink must not log.
    if (level < s.minimum && !dynamic_cast<RecordingLogSink*>(s.sink.get())) return;
    s.sink->Write(level, line);
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<RecordingLogSink>()) {
    previous_ = Log::SetSink(sink_);
}

ScopedLogCapture::~ScopedLogCapture() { Log::SetSink(previous_); }

} // namespace engine
