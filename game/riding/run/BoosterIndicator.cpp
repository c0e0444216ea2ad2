/*
 * Drives a booster badge: its number, its animator flags and its sounds. Show resets the badge and
 * Activate plays one use, ending in Deplete when it was the last. Their sounds go through
 * PlayAfter, while OnRidingStart runs the authored sound table as one routine.
 */
#include "game/riding/run/BoosterIndicator.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/IEventTracker.h"
#include "game/core/services/ISoundPlayer.h"

#include <memory>

void BoosterIndicator::VisitFields(engine::FieldArchive& a) {
    // "type" names the component in content, so the kind is authored as "itemType".
    a("itemType", type);
    a("count", count);
    a("animationDelay", animationDelay);
    a("soundActivate", soundActivate);
    a("soundConsume", soundConsume);
    a("soundDepleted", soundDepleted);
    a("soundDelayActivation", soundDelayActivation);
    a("soundDelayConsume", soundDelayConsume);
    a("soundDelayDeplete", soundDelayDeplete);
    a("delayedSounds", delayedSounds);
}

void BoosterIndicator::SetCount(int32_t value) {
    if (engine::Text* t = count.get()) t->SetText(std::to_string(value));
}

void BoosterIndicator::PlayAfter(const std::string& sound, float delay) {
    if (sound.empty()) return;
    // An inactive object gets its sound at once instead of a delayed routine, as does a delay of
    // zero or less.
    if (delay <= 0.0f || !gameObject().activeInHierarchy()) {
        GameServices::Get<ISoundPlayer>(world()).Play(sound);
        return;
    }
    // The lambda captures nothing and takes its values as parameters: those are copied into the
    // coroutine frame, whereas captures would be gone with the temporary lambda at the first wait.
    StartRoutine([](engine::World& w, std::string id, float seconds) -> engine::Routine {
        co_await engine::WaitSeconds(seconds);
        GameServices::Get<ISoundPlayer>(w).Play(id);
    }(world(), sound, delay));
}

void BoosterIndicator::Show(bool show, int32_t value) {
    // Activated before PlayAfter runs, because that checks activeInHierarchy to decide whether the
    // delay can be honoured.
    gameObject().SetActive(show);
    m_depleted = false;
    if (engine::Animator* animator = GetComponent<engine::Animator>()) animator->SetBool("depleted", false);
    if (!show) return;
    SetCount(value);
    PlayAfter(soundActivate, soundDelayActivation);
}

void BoosterIndicator::Activate(bool deplete, int32_t value) {
    if (engine::Animator* animator = GetComponent<engine::Animator>();
        animator && !animator->SetTrigger("activate"))
        engine::Log::Error("BoosterIndicator.Activate: no trigger \"activate\" on " + gameObject().name());
    if (deplete) {
        PlayAfter(soundDepleted, soundDelayDeplete);
        Deplete();
    } else {
        PlayAfter(soundConsume, soundDelayConsume);
        SetCount(value);
    }
}

void BoosterIndicator::Deplete() {
    SetCount(0);
    m_depleted = true;
    if (engine::Animator* animator = GetComponent<engine::Animator>();
        animator && !animator->SetBool("depleted", true))
        engine::Log::Error("BoosterIndicator.Deplete: no bool \"depleted\" on " + gameObject().name());
}

// Repeatedly picks the smallest delay above the last one taken. Delays 2, 0.5, 2, 1 give the
// indices 1, 3, 0; index 2 drops out because 2 is not above 2.
std::vector<size_t> BoosterIndicator::DelayedSoundOrder(const std::vector<DelayedSoundInfo>& sounds) {
    std::vector<size_t> order;
    bool any = false;
    float last = 0.0f;
    for (;;) {
        size_t pick = sounds.size();
        for (size_t i = 0; i < sounds.size(); ++i) {
            // The flag lets the first pass accept a delay of zero, which the comparison with last
            // would reject.
            if (any && !(sounds[i].delay > last)) continue;
            if (pick == sounds.size() || sounds[i].delay < sounds[pick].delay) pick = i;
        }
        if (pick == sounds.size()) break;
        order.push_back(pick);
        last = sounds[pick].delay;
        any = true;
    }
    return order;
}

engine::Routine BoosterIndicator::PlayDelayed(std::vector<size_t> order) {
    float last = 0.0f;
    for (size_t index : order) {
        // The table is a public field that may shrink during a wait, so each index is checked
        // again and the entry copied.
        if (index >= delayedSounds.size()) co_return;
        const DelayedSoundInfo entry = delayedSounds[index];
        // Delays count from the start, so only the difference is waited: 0.5, 1 and 2 wait 0.5,
        // 0.5 and 1 seconds.
        if (entry.delay - last > 0.0f) co_await engine::WaitSeconds(entry.delay - last);
        last = entry.delay;
        GameServices::Get<ISoundPlayer>(world()).Play(entry.sound);
    }
}

void BoosterIndicator::OnRidingStart() {
    if (!gameObject().activeInHierarchy() || delayedSounds.empty()) return;
    StartRoutine(PlayDelayed(DelayedSoundOrder(delayedSounds)));
}
