/*
 * Loads the known ids when the first instance is created, answers and extends the list in memory,
 * and writes it back on app pause and on destruction.
 */
#include "game/start/KeyRecognizer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/KeyValueStore.h"

#include <algorithm>

void KeyRecognizer::OnCreated() {
    if (s_instance) {
        world().Destroy(gameObject());
        return;
    }
    s_instance = this;
    if (!transform().parent()) world().DontDestroyOnLoad(gameObject());
    const auto* store = world().services().Get<engine::KeyValueStore>();
    if (!store) return;
    const std::string saved = store->GetString(saveKey);
    size_t start = 0;
    // Splits at each bar: "a|b" gives "a" from 0 to 1 and "b" from 2 to 3, then start becomes 4
    // and the loop ends. Empty pieces are skipped.
    while (start <= saved.size()) {
        const size_t bar = std::min(saved.find('|', start), saved.size());
        if (bar > start) knownItems.push_back(saved.substr(start, bar - start));
        start = bar + 1;
    }
}

void KeyRecognizer::OnDestroyed() {
    // A rejected duplicate returned from OnCreated before loading anything, so saving its list
    // would replace the stored ids.
    if (s_instance != this) return;
    Save();
    s_instance = nullptr;
}

void KeyRecognizer::OnAppPause(bool paused) {
    if (paused && s_instance == this) Save();
}

void KeyRecognizer::AddToKnown(const std::string& id) {
    if (id.empty() || IsKnown(id)) return;
    knownItems.push_back(id);
}

bool KeyRecognizer::IsKnown(std::string_view id) const {
    return std::find(knownItems.begin(), knownItems.end(), id) != knownItems.end();
}

void KeyRecognizer::Save() const {
    auto* store = world().services().Get<engine::KeyValueStore>();
    if (!store) return;
    std::string value;
    for (const std::string& id : knownItems) {
        if (!value.empty()) value += '|';
        value += id;
    }
    store->SetString(saveKey, value);
}
