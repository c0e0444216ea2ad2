#pragma once
// Where the game's sound requests meet the two players: the ids the ride, the scene flow, the
// boosters, the UI and the game state ask for by name are played by the SoundPlayer (effects)
// and the MusicPlayer (loops), and the horse's foot and landing sounds play on the horse's own
// sources with the clip of the ground it runs on. Every request is also kept in a bounded record
// in the world's services, so tests and scripts can read what was asked in order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

struct SoundRecord {
    enum class Kind { sound, loopStart, loopStop };
    Kind kind = Kind::sound;
    std::string id;
    bool played = false; // a sound that was heard (switch on, known id)
};

class SoundLog {
public:
    static constexpr size_t kMaxRecords = 4096;
    void Add(SoundRecord r) {
        if (records.size() >= kMaxRecords) records.erase(records.begin(), records.begin() + kMaxRecords / 4);
        records.push_back(std::move(r));
    }
    std::vector<SoundRecord> records;
    // The world's log, made on first use.
    static SoundLog& Of(engine::World& world);
};

// Plays an effect by its id's name ("countDown"); false when unknown, switched off or missing.
bool PlaySoundByName(engine::World& world, std::string_view id);
// Starts or stops a loop by its id's name ("mainTheme").
void PlayLoopByName(engine::World& world, std::string_view id, bool play, bool fade);

void RegisterAudioComponents();
// Called on every start: the players become the world's sound, music and settings services.
void InstallAudioServices(engine::World& world);
