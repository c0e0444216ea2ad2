#pragma once
// HorseCare: the care menu over the care station (UI states horseCare and horseCareMinigame).
// It shows the care buttons, or the progress bar of the running game, or nothing (treat game);
// it starts a game through the station, follows its progress and help, and goes back to the
// buttons when the game ends. The back button abandons a running game (no coins) or leaves the
// station. A UI group below the UI manager (`instance` while it lives).
#include "game/ui/UIGroup.h"

#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

class IHorseCare;

namespace engine {
class Animator;
class Image;
class Scrollbar;
} // namespace engine

class HorseCare : public UISystem::UIGroup {
public:
    enum class Mode : int32_t { buttons = 0, progress = 1, hidden = 2 };

    struct CareHelp {
        std::string id;
        engine::Ref<engine::GameObject> animator;
        void VisitFields(engine::FieldArchive& a);
    };

    engine::Ref<engine::Image> iconCare;
    engine::Ref<engine::Scrollbar> progressScrollRect;
    std::vector<CareHelp> helpObjects;
    // The parts each mode shows (the buttons panel, the progress panel).
    engine::Ref<engine::GameObject> buttonsPanel;
    engine::Ref<engine::GameObject> progressPanel;

    IHorseCare* currentCareObject = nullptr;
    engine::GameObject* currentCareHelpAnimator = nullptr;
    Mode mode = Mode::buttons;

    static HorseCare* instance() { return s_instance; }
    bool IsCaring() const { return currentCareObject != nullptr; }

    void Show(bool show, UISystem::UIStateID newState, UISystem::UIStateID lastState, bool instant,
              const std::vector<std::string>& parameters) override;
    void SetMode(Mode m);
    void OnButton(const std::string& id) override;
    void OnHorseCareProgress(float value);
    void OnCurrentCareFinished();
    bool OnBack() override;
    void OnBtnWorldMap();
    void ShowHelp(bool show);
    float progress() const;

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void SetHelpShown(engine::GameObject* helper, bool show);
    static inline HorseCare* s_instance = nullptr;
    engine::SubscriptionSet m_events;
};
