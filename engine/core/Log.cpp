#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {

namespace {
struct SinkSlot {
    int id;
    Log::Sink sink;
};
// Start-up reads fonts, opens the player's store and the sound device on worker threads, and any
// of them may log while the main thread does: one writer at a time, so a sink never sees two
// entries at once. Recursive because a sink may log, or add and remove sinks, while it runs.
struct LogState {
    std::recursive_mutex mutex;
    std::vector<SinkSlot> sinks;
    int nextId = 1;
    LogLevel echoLevel = LogLevel::Warning;
    bool echo = true;
};
LogState& State() {
    static LogState state;
    return state;
}
} // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    LogEntry entry{level, std::string(text)};
    if (state.echo && level >= state.echoLevel) {
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), entry.text.c_str());
    }
    // A sink may add or remove sinks while it runs, so walk a copy.
    const std::vector<SinkSlot> sinks = state.sinks;
    for (const SinkSlot& slot : sinks)
        slot.sink(entry);
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    const int id = state.nextId++;
    state.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    LogState& state = State();
    const std::lock_guard lock(state.mutex);
    std::erase_if(state.sinks, [id](const SinkSlot& s) { return s.id == id; });
}

void Log::SetEchoLevel(LogLevel level, bool enabled) {
    const std::lock_guard lock(State().mutex);
    State().echoLevel = level;
    State().echo = enabled;
}

LogCapture::LogCapture() {
    m_sink = Log::AddSink([this](const LogEntry& e) { m_entries.push_back(e); });
}

LogCapture::~LogCapture() {
    Log::RemoveSink(m_sink);
}

bool LogCapture::Contains(std::string_view text) const {
    for (const LogEntry& e : m_entries)
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    for (const LogEntry& e : m_entries)
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const LogEntry& e : m_entries)
        n += e.level == level ? 1 : 0;
    return n;
}

} // namespace engine
