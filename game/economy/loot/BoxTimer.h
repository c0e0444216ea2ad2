#pragma once
// The timer box's clock and purse: when the box in the stable is ready (`secondsToOpen` after its
// last opening, on the wall clock), what a tap does (open it, or offer a video to skip the wait,
// once until the box has been opened after a full wait), and what an opening pays (coins drawn
// from the contents, flown to the coin counter). Its record is stored under "boxtimer" at every
// reload, so a restart keeps the wait. One instance, beside the box in the yard; cleared when it
// goes.
//
// An opening runs from the tap to the end of the box's closing animation; taps meanwhile are
// refused, so one opening pays once. A clock put back never opens the box early, and the wait is
// never longer than one period from now.
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Object.h"
#include "game/economy/loot/BoxContent.h"
#include "game/economy/loot/BoxTimerSaveData.h"

#include <optional>
#include <random>
#include <vector>

class TimerBox;

class BoxTimer : public engine::Component {
public:
    static constexpr const char* saveKey = "boxtimer";

    // Authored.
    int32_t secondsToOpen = 4 * 3600;
    std::vector<BoxContent> contents;
    int32_t minutesNotificationDelay = 60;
    uint32_t randomSeed = 0; // 0: seeded from the wall clock

    // Run time.
    std::optional<BoxTimerSaveData> savedata;
    bool closed = false;
    engine::Ref<TimerBox> box;
    bool videoActive = false;
    bool opening = false;
    int32_t lastCoins = 0; // what the last opening paid

    void VisitFields(engine::FieldArchive& a) override;

    static BoxTimer* instance() { return s_instance; }
    static bool IsReady();
    static void UpdateTimer(engine::TimeSpan left);

    void Init(TimerBox& timerBox);
    void Load();
    void Save();
    void OnClick();
    bool OnRequest(bool accepted);
    void OnVideoDone(bool success, const std::string& message);
    void Open(bool byVideo);
    void OnOpened();
    // The coins of one content drawn by weight; -1 without contents.
    int32_t DrawCoins();
    void OnReload();
    void Sleep() { m_stepEnabled = false; }
    bool stepEnabled() const { return m_stepEnabled; }
    // Time until the box is ready; zero once it is (or without a record).
    engine::TimeSpan TimeLeft() const;
    // Whether a video could skip the wait now.
    bool Skippable() const;
    void Seed(uint32_t seed) { m_random.seed(seed); }

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    engine::DateTime Now() const;
    void SetBoxReady(bool ready) const;
    void Track(const std::string& name, const std::string& key, const std::string& value) const;
    engine::Vec2 BoxScreenPosition() const;

    static inline BoxTimer* s_instance = nullptr;
    std::mt19937 m_random{1u};
    bool m_stepEnabled = false;
};
