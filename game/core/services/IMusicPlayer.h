#pragma once
// The loop player: music, atmospheres and other loops by their loop id, faded in and out. A
// location's scene settings name the loops it plays. The audio Part provides it.
#include <string_view>

class IMusicPlayer {
public:
    virtual ~IMusicPlayer() = default;
    virtual void Play(std::string_view loopId, bool fadeIn) = 0;
    virtual void Stop(std::string_view loopId, bool fadeOut) = 0;
};
