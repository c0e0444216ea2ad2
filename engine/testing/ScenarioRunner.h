#pragma once
// Runs end-to-end scripts against the real game: one command a line, `# comment`, blank lines
// ignored, arguments split on spaces with "double quotes" for text. Each command prints as it
// runs; the first failed expectation prints its line, what was expected and what was found, and
// stops the script. The last line is "N passed, M failed" (N = expectations checked).
//
// The engine knows nothing of the game: commands are registered by whoever hosts the run.
#include "engine/core/Log.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ScenarioRunner {
public:
    using Args = std::vector<std::string>;
    // Returns false when the command failed; call Fail() or Expect() to say why.
    using Handler = std::function<bool(const Args& args)>;

    ScenarioRunner();
    ~ScenarioRunner();

    // `usage` is printed when the argument count is below `minArgs`.
    void Register(std::string name, size_t minArgs, std::string usage, Handler handler);
    bool Has(std::string_view name) const { return m_commands.count(std::string(name)) != 0; }

    // Far above any script; a path to a device or a huge file fails instead of filling memory.
    static constexpr size_t kMaxScenarioBytes = size_t{4} << 20;

    // Runs a whole script; returns the process exit status (0 all passed, 1 a failure). A file
    // that cannot be read (missing, a folder, a device, too large) is a failure.
    int RunFile(const std::string& path);
    int RunText(const std::string& text, const std::string& name);

    // For handlers: an expectation that passed or failed.
    bool Expect(bool ok, const std::string& expected, const std::string& found);
    bool Fail(const std::string& message);
    void Print(const std::string& text);
    int passed() const { return m_passed; }
    int failed() const { return m_failed; }

    // Log lines written since the previous call (the `expect-log` window), and a fresh window.
    const std::vector<LogEntry>& LogSinceMark() const;
    void MarkLog();

    static std::vector<std::string> Tokenize(std::string_view line, bool& ok);
    // Whole-number and decimal argument parsing that reports bad input instead of throwing.
    bool ParseInt(const std::string& text, long long& out);
    bool ParseDouble(const std::string& text, double& out);

private:
    struct Command {
        size_t minArgs;
        std::string usage;
        Handler handler;
    };
    std::map<std::string, Command> m_commands;
    std::unique_ptr<LogCapture> m_log;
    size_t m_mark = 0;
    std::vector<LogEntry> m_window;
    int m_passed = 0;
    int m_failed = 0;
    int m_line = 0;
};

} // namespace engine
