#pragma once
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);

// Where log lines go. The default sink writes to stderr.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// A sink that keeps every line, for tests.
class RecordingLogSink : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string line;
    };
    void Write(LogLevel level, std::string_view line) override;
    const std::vector<Entry>& Entries() const { return entries_; }
    bool Contains(std::string_view text) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
};

class Log {
public:
    // Replaces the sink; nullptr restores stderr. Returns the previous sink.
    static std::shared_ptr<LogSink> SetSink(std::shared_ptr<LogSink> sink);
    static void SetMinimumLevel(LogLevel level);
    static void Write(LogLevel level, std::string_view line);

    template <class... Args> static void Debug(const Args&... args) { Emit(LogLevel::Debug, args...); }
    template <class... Args> static void Info(const Args&... args) { Emit(LogLevel::Info, args...); }
    template <class... Args> static void Warning(const Args&... args) { Emit(LogLevel::Warning, args...); }
    template <class... Args> static void Error(const Args&... args) { Emit(LogLevel::Error, args...); }

private:
    template <class... Args> static void Emit(LogLevel level, const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        Write(level, out.str());
    }
};

// Installs a recording sink for the lifetime of the object (tests).
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    const RecordingLogSink& Sink() const { return *sink_; }
    bool Contains(std::string_view text) const { return sink_->Contains(text); }

private:
    std::shared_ptr<RecordingLogSink> sink_;
    std::shared_ptr<LogSink> previous_;
};

} // namespace engine
