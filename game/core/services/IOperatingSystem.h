#pragma once
// What the game asks of the device: its settings page and leaving the app. The app host (or
// the start-up Part) provides it; the default leaves by telling the world to quit.
class IOperatingSystem {
public:
    virtual ~IOperatingSystem() = default;
    virtual void OpenAppSettings() = 0;
    virtual void QuitApp() = 0;
};
