/*
 * Gives the game its device services in two forms, a real desktop and a scripted simulator. In
 * both, mail is turned into a mailto link and goes through OpenUrl, so IsOpenableLink checks web
 * and mail links alike before anything is opened or recorded. Permission answers are posted to the
 * world instead of being called back directly. Of() picks the service a world provides and
 * installs a simulator where there is none.
 */
#include "engine/services/OperatingSystem.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

namespace engine {

OperatingSystem& OperatingSystem::Of(World& world) {
    if (OperatingSystem* os = world.services().Get<OperatingSystem>()) return *os;
    // The simulator is stored in the world's services, so later calls find the same one with its
    // record and scripted answers.
    world.services().Provide<OperatingSystem>(std::make_shared<SimulatedOperatingSystem>(world));
    return *world.services().Get<OperatingSystem>();
}

bool IsOpenableLink(std::string_view url) {
    constexpr size_t kMaxLink = 2048;
    if (url.empty() || url.size() > kMaxLink) return false;
    // Refuses control characters, spaces, DEL and all bytes above ASCII. The cast matters where
    // char is signed: such bytes would be negative there and pass for small values.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || static_cast<unsigned char>(c) >= 0x7f) return false;
    return url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("mailto:", 0) == 0;
}

namespace {
std::string PercentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Works byte by byte: a space (0x20) becomes "%20", and a two-byte UTF-8 letter becomes two
    // escapes. The unsigned type keeps `c >> 4` within 0 to 15, the range of the hex table.
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
} // namespace

// Subject "Hi you" and body "a&b" give "?subject=Hi%20you&body=a%26b", so the only bare "&" is the
// one between the fields.
std::string MailtoLink(const std::string& address, const std::string& subject, const std::string& body) {
    // The address keeps its "@"; everything else that could end the link or add a header is encoded.
    std::string to;
    for (char c : address)
        to += c == '@' ? std::string("@") : PercentEncode(std::string(1, c));
    return "mailto:" + to + "?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

void DesktopOperatingSystem::RequestPermissions(const std::vector<std::string>& names,
                                                PermissionCallback onAnswer) {
    std::vector<PermissionAnswer> answers(names.size(), PermissionAnswer::granted);
    // Names and answers are captured by value, because the caller's vector may be gone when the
    // task runs.
    m_world->Post([names, answers, onAnswer = std::move(onAnswer)] {
        if (onAnswer) onAnswer(names, answers);
    });
}

bool DesktopOperatingSystem::Spawn(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> argvStore;
    argvStore.push_back(program);
    argvStore.insert(argvStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer into argvStore, which must not change from here on. The array is built
    // before the fork, so the child has no memory to allocate.
    for (std::string& a : argvStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // Fork twice so the opener is nobody's child once it runs: no zombie, no wait in the frame.
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // A new session detaches the opener from the game's terminal.
        setsid();
        const pid_t grandchild = fork();
        // The middle process ends at once, and its exit code reports whether the second fork
        // worked. _exit skips the exit handlers and stream buffers inherited from the game.
        if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            // The opener neither reads the game's input nor writes into its output.
            dup2(devnull, STDIN_FILENO);
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        execvp(argv[0], argv.data());
        // Reached only when execvp fails, since on success it does not return.
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool DesktopOperatingSystem::OpenUrl(const std::string& url) {
    if (!IsOpenableLink(url)) {
        Log::Warning("OperatingSystem: not an openable link, ignored");
        return false;
    }
    if (!Spawn("xdg-open", {url})) {
        Log::Warning("OperatingSystem: xdg-open could not be started");
        return false;
    }
    return true;
}

bool DesktopOperatingSystem::OpenMail(const std::string& address, const std::string& subject,
                                      const std::string& body) {
    return OpenUrl(MailtoLink(address, subject, body));
}

void DesktopOperatingSystem::OpenAppSettings() {
    Log::Info("OperatingSystem: a desktop has no settings page for the app");
}

std::string DesktopOperatingSystem::AppVersion() const {
    return HOOFLINE_VERSION;
}

bool SimulatedOperatingSystem::HasPermission(std::string_view name) const {
    return std::find(granted.begin(), granted.end(), name) != granted.end();
}

void SimulatedOperatingSystem::RequestPermissions(const std::vector<std::string>& names,
                                                  PermissionCallback onAnswer) {
    ++permissionRequests;
    std::vector<PermissionAnswer> answers;
    for (const std::string& name : names) {
        PermissionAnswer a = PermissionAnswer::granted;
        // Each name uses up one scripted answer, even if it is already granted. With only `denied`
        // scripted, asking for A and B denies A and grants B.
        if (!scriptedAnswers.empty()) {
            a = scriptedAnswers.front();
            scriptedAnswers.erase(scriptedAnswers.begin());
        }
        // The grant counts at once, before the callback runs; a denial does not take back an
        // earlier grant.
        if (a == PermissionAnswer::granted && !HasPermission(name)) granted.push_back(name);
        answers.push_back(a);
    }
    m_world->Post([names, answers, onAnswer = std::move(onAnswer)] {
        if (onAnswer) onAnswer(names, answers);
    });
}

bool SimulatedOperatingSystem::OpenUrl(const std::string& url) {
    if (!IsOpenableLink(url)) {
        Log::Warning("OperatingSystem: not an openable link, ignored");
        return false;
    }
    // Only links that pass the check are recorded; a refused one leaves no trace here.
    openedLinks.push_back(url);
    return true;
}

bool SimulatedOperatingSystem::OpenMail(const std::string& address, const std::string& subject,
                                        const std::string& body) {
    return OpenUrl(MailtoLink(address, subject, body));
}

} // namespace engine
