#pragma once
// The sound player as the rest of the game sees it: short effects by their sound id, the store
// screen's sound numbers and one-shot clips at a scene object (hoof beats, knocked bars). The
// audio Part provides it; until then the world's default plays nothing.
#include <cstdint>
#include <string_view>

namespace engine {
class GameObject;
}

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // An effect by its sound id ("buttonClick", "countDown", "coinCollect", ...).
    virtual void Play(std::string_view soundId) = 0;
    // The store screen's sound requests, by the store's sound number.
    virtual void PlayStoreSound(int32_t storeSoundId) = 0;
    // A clip played once where the object is; callers ask the settings' sound switch first.
    virtual void PlayClipAt(std::string_view clip, const engine::GameObject& at) = 0;
};
