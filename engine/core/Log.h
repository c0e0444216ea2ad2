#pragma once
// The diagnostic log: three levels of plain text. Rules quote exact texts, so tests and the
// scenario runner read entries back through sinks or a LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Sinks are called in the order added; the returned id removes one again.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // Entries at or above this level are echoed to stderr (default: Warning).
    static void SetEchoLevel(LogLevel level, bool enabled = true);
};

// Collects every entry written during its lifetime; used by tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return m_entries; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { m_entries.clear(); }

private:
    std::vector<LogEntry> m_entries;
    int m_sink;
};

} // namespace engine
