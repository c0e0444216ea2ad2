#pragma once
// OperatingSystem: what the game asks of the device beyond the screen: the platform level and
// runtime permissions (answers come on a later frame, one per name asked), opening a web page,
// the mail composer and the app's system settings page, the small activity indicator, the app's
// version. Provided through World::services() by the app: the desktop form grants every
// permission at once and opens links in the desktop's browser; tests and headless runs use the
// simulator, which records every call and answers as it is scripted. Lives as long as the world.
#include "engine/core/EnumNames.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

enum class PermissionAnswer { granted, denied, deniedNeverAskAgain };

constexpr auto EnumNameTable(PermissionAnswer) {
    using enum PermissionAnswer;
    return EnumTable<PermissionAnswer>(
        {{granted, "granted"}, {denied, "denied"}, {deniedNeverAskAgain, "deniedNeverAskAgain"}});
}

class OperatingSystem {
public:
    using PermissionCallback = std::function<void(const std::vector<std::string>& names,
                                                  const std::vector<PermissionAnswer>& answers)>;

    virtual ~OperatingSystem() = default;

    // The platform's level ("SDK_INT" on phones); storage permissions are asked only up to 32.
    virtual int PlatformLevel() const = 0;
    virtual bool HasPermission(std::string_view name) const = 0;
    // Answers come through `onAnswer` on a later frame, never inside this call.
    virtual void RequestPermissions(const std::vector<std::string>& names, PermissionCallback onAnswer) = 0;

    // Outside links. The game reaches these only through its parental gate.
    virtual bool OpenUrl(const std::string& url) = 0;
    virtual bool OpenMail(const std::string& address, const std::string& subject,
                          const std::string& body) = 0;

    virtual void OpenAppSettings() = 0;
    virtual void SetActivityIndicator(bool shown) = 0;
    virtual std::string AppVersion() const = 0;

    // The OS service of a world: the provided one, else a simulator made on first use.
    static OperatingSystem& Of(World& world);
};

// A link the desktop may hand to its opener: http, https or mailto, printable ASCII only and
// bounded, so no argument a link carries can become an option or a second command.
bool IsOpenableLink(std::string_view url);
// "mailto:" + address with the subject and body percent-encoded.
std::string MailtoLink(const std::string& address, const std::string& subject, const std::string& body);

// The desktop: nothing to ask (every permission is granted at once), links open in the desktop's
// browser through `xdg-open`, started directly with the link as its one argument.
class DesktopOperatingSystem : public OperatingSystem {
public:
    explicit DesktopOperatingSystem(World& world) : m_world(&world) {}
    // The platform outlives a restart of the game; the new world takes over.
    void SetWorld(World& world) { m_world = &world; }
    int PlatformLevel() const override { return 34; }
    bool HasPermission(std::string_view) const override { return true; }
    void RequestPermissions(const std::vector<std::string>& names, PermissionCallback onAnswer) override;
    bool OpenUrl(const std::string& url) override;
    bool OpenMail(const std::string& address, const std::string& subject, const std::string& body) override;
    void OpenAppSettings() override;
    void SetActivityIndicator(bool) override {}
    std::string AppVersion() const override;

    // Starts `program` with `args` as its argument vector, detached; false when it could not start.
    static bool Spawn(const std::string& program, const std::vector<std::string>& args);

private:
    World* m_world;
};

// Tests and headless runs: scripted answers and a record of every call.
class SimulatedOperatingSystem : public OperatingSystem {
public:
    explicit SimulatedOperatingSystem(World& world) : m_world(&world) {}
    // The device outlives a restart of the game (permissions stay granted); the new world takes over.
    void SetWorld(World& world) { m_world = &world; }

    // A device that no longer asks for storage permissions; scripts set an older one.
    int platformLevel = 33;
    std::vector<std::string> granted;
    // Answers for the next requests, one per permission asked, used front first; when empty every
    // permission is granted.
    std::vector<PermissionAnswer> scriptedAnswers;
    std::string version = HOOFLINE_VERSION;

    int PlatformLevel() const override { return platformLevel; }
    bool HasPermission(std::string_view name) const override;
    void RequestPermissions(const std::vector<std::string>& names, PermissionCallback onAnswer) override;
    bool OpenUrl(const std::string& url) override;
    bool OpenMail(const std::string& address, const std::string& subject, const std::string& body) override;
    void OpenAppSettings() override { ++appSettingsOpened; }
    void SetActivityIndicator(bool shown) override { activityIndicator = shown; }
    std::string AppVersion() const override { return version; }

    // What the game did.
    std::vector<std::string> openedLinks; // URLs, and mail as its "mailto:" link
    int permissionRequests = 0;
    int appSettingsOpened = 0;
    bool activityIndicator = false;

private:
    World* m_world;
};

} // namespace engine
