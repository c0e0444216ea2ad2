#pragma once
// The main scene's camera control. The scene-camera Part provides it; until then the camera stays.
class ISceneCamera {
public:
    virtual ~ISceneCamera() = default;
    // Mode `free` aimed at `start` (playing) or mode `fix` aimed at `menu`.
    virtual void SetPlayView(bool play) = 0;
    // Back to free mode, not instantly (leaving a state that fixed the camera).
    virtual void SetCamFree() = 0;
};
