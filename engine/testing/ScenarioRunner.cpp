/*
 * Reads a script line by line, splits each line into tokens and hands the arguments to the handler
 * registered under the first token. Handlers report back through Expect and Fail, which keep the
 * counts that stop the script and decide the exit status. Captured log entries are viewed through
 * a mark: LogSinceMark copies what follows it, and MarkLog moves it to the end.
 */
#include "engine/testing/ScenarioRunner.h"

#include "engine/storage/PlayerFolder.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace engine {

ScenarioRunner::ScenarioRunner() : m_log(std::make_unique<LogCapture>()) {
    Register("echo", 0, "echo TEXT", [this](const Args& a) {
        std::string text;
        for (size_t i = 0; i < a.size(); ++i)
            text += (i ? " " : "") + a[i];
        Print(text);
        return true;
    });
}

ScenarioRunner::~ScenarioRunner() = default;

// Registering a name again replaces the earlier command.
void ScenarioRunner::Register(std::string name, size_t minArgs, std::string usage, Handler handler) {
    m_commands[std::move(name)] = {minArgs, std::move(usage), std::move(handler)};
}

void ScenarioRunner::Print(const std::string& text) {
    std::printf("%s\n", text.c_str());
    // Flushing each line keeps the output complete up to the running command if the game crashes
    // or hangs in it.
    std::fflush(stdout);
}

// Returns its own verdict, so a handler can end with it. A failure names the script line that
// RunText is on.
bool ScenarioRunner::Expect(bool ok, const std::string& expected, const std::string& found) {
    if (ok) {
        ++m_passed;
        return true;
    }
    ++m_failed;
    Print("FAILED at line " + std::to_string(m_line) + ": expected " + expected + ", found " + found);
    return false;
}

bool ScenarioRunner::Fail(const std::string& message) {
    ++m_failed;
    Print("FAILED at line " + std::to_string(m_line) + ": " + message);
    return false;
}

const std::vector<LogEntry>& ScenarioRunner::LogSinceMark() const {
    auto& self = const_cast<ScenarioRunner&>(*this);
    const auto& all = m_log->entries();
    // The mark is clamped to the log's size, so a shorter log gives an empty window. The next call
    // overwrites the returned vector.
    self.m_window.assign(all.begin() + static_cast<std::ptrdiff_t>(std::min(m_mark, all.size())), all.end());
    return m_window;
}

void ScenarioRunner::MarkLog() {
    m_mark = m_log->entries().size();
}

// A quote opens a text only at the start of a token: ab"c d" gives ab"c and d". Carriage return
// counts as a separator, so files with Windows line ends work.
std::vector<std::string> ScenarioRunner::Tokenize(std::string_view line, bool& ok) {
    std::vector<std::string> out;
    ok = true;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        if (i >= line.size()) break;
        std::string token;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // Inside quotes a backslash takes the next character as it is: \" gives a quote
                // and \n gives the letter n.
                if (c == '\\' && i < line.size()) {
                    token += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    token += c;
                }
            }
            if (!closed) ok = false;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                token += line[i++];
        }
        out.push_back(std::move(token));
    }
    return out;
}

bool ScenarioRunner::ParseInt(const std::string& text, long long& out) {
    // The conversion must use up the whole text, so "12abc" fails; a leading plus or space fails
    // too.
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || p != text.data() + text.size())
        return Fail("'" + text + "' is not a whole number");
    return true;
}

bool ScenarioRunner::ParseDouble(const std::string& text, double& out) {
    // This conversion ignores the locale: the decimal sign is a point everywhere, and "0,5" is
    // rejected.
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || p != text.data() + text.size()) return Fail("'" + text + "' is not a number");
    return true;
}

int ScenarioRunner::RunFile(const std::string& path) {
    // A mistyped path (a folder, a device, nothing at all) must fail the run, never pass it empty.
    FileResult result;
    const std::optional<std::string> text = PlayerFolder::ReadAllText(path, kMaxScenarioBytes, &result);
    if (!text) {
        Print("cannot read scenario " + path + ": " +
              (result.error == std::errc::invalid_argument ? std::string("not a regular file")
                                                           : result.message()));
        Print("0 passed, 1 failed");
        return 1;
    }
    return RunText(*text, path);
}

// Line numbers restart with each script, while the pass and fail counts carry on from earlier runs
// of the same runner.
int ScenarioRunner::RunText(const std::string& text, const std::string& name) {
    Print("scenario " + name);
    std::istringstream lines(text);
    std::string line;
    m_line = 0;
    bool stopped = false;
    while (!stopped && std::getline(lines, line)) {
        ++m_line;
        size_t start = line.find_first_not_of(" \t\r");
        // A # starts a comment only as the first character after the indent; later in a line it is
        // part of an argument.
        if (start == std::string::npos || line[start] == '#') continue;
        bool ok = true;
        std::vector<std::string> tokens = Tokenize(line, ok);
        if (!ok) {
            Fail("unclosed quote in: " + line);
            break;
        }
        // There is at least one token here, since blank lines were skipped above and even ""
        // yields an empty one.
        const std::string cmd = tokens.front();
        tokens.erase(tokens.begin());
        Print("> " + line.substr(start));
        auto it = m_commands.find(cmd);
        if (it == m_commands.end()) {
            Fail("unknown command '" + cmd + "'");
            break;
        }
        if (tokens.size() < it->second.minArgs) {
            Fail("usage: " + it->second.usage);
            break;
        }
        if (!it->second.handler(tokens)) stopped = true;
        // Also stops after a handler that recorded a failure but still returned true.
        if (m_failed > 0) stopped = true;
    }
    Print(std::to_string(m_passed) + " passed, " + std::to_string(m_failed) + " failed");
    return m_failed > 0 ? 1 : 0;
}

} // namespace engine
