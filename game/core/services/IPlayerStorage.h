#pragma once
// Where the player's own files live: the folder of the player's courses (one folder per location
// below it). Installed at start-up from the app's player folder; the default has none, so saving
// a course fails with a clear log line instead of writing somewhere unexpected.
#include <string>

class IPlayerStorage {
public:
    virtual ~IPlayerStorage() = default;
    // Empty when there is no player folder.
    virtual std::string CoursesFolder() const = 0;
};
