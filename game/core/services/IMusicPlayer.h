#pragma once
// The loop player: music, atmospheres and other loops by their loop id, faded in and out. A
// location's scene settings name the loops it plays. The audio Part provides it.
#include <string_view>

class IMusicPlayer {
public:
    virtual ~IMusicPlayer() = default;
    virtual void Play(std::string_view loopId, bool fadeIn) = 0;
    virtual void Stop(std::string_view loopId, bool fadeOut) = 0;
    // Every loop of a kind ("music", "atmo", "horse").
    virtual void StopType(std::string_view loopType, bool fadeOut) = 0;
    // False while the loop player's scene object is not there yet (a request now would be lost).
    virtual bool ready() const = 0;
};
