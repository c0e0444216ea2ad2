#pragma once
// The booster selection screen, shown after a course has been built for riding: one entry per
// booster kind (a disabled look for an empty stack), at most one chosen per category, and the
// start button that goes on to the riding screen. Every time the screen fills it empties the
// inventory's selection as well, so the selection always equals what the screen shows and a
// retry never uses a booster the player did not choose again. A UI group on its panel below
// the UI manager; the entries are copies of the templates below the template's parent and
// belong to this screen.
//
// The course-related questions (editor or own-course mode, boosters allowed for a course
// index, the pre-start camera) go through the class-wide hooks below, which the scene flow
// installs; an empty hook answers "not editing, packaged courses, allowed" and moves no camera.
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/inventory/Item.h"
#include "game/ui/UIGroup.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class BoosterSelection;

// One booster on the selection screen. On each copy of the entry templates.
class BoosterSelectionEntry : public engine::Component {
public:
    // Authored.
    engine::Ref<engine::GameObject> counter;
    engine::Ref<engine::GameObject> icon;
    engine::Ref<engine::GameObject> description;
    engine::Ref<engine::GameObject> checkMark; // may be absent

    // Run time.
    const Item* item = nullptr;
    bool selected = false;
    engine::Ref<BoosterSelection> boosterSelection;

    void VisitFields(engine::FieldArchive& a) override;

    void SetData(BoosterSelection& screen, const Item& shown);
    void Select(bool select);
    void OnClick();
    engine::Vec2 GetTarget() const;

protected:
    void OnCreated() override;

private:
    engine::Subscription m_click;
};

class BoosterSelection : public UISystem::UIGroup {
public:
    // A hint shown on one course of one location (authored).
    struct Hint {
        std::string editorID;
        std::string parcour;
        int32_t course = 0;
        engine::Ref<engine::GameObject> hintObject;
        void VisitFields(engine::FieldArchive& a);
    };

    // What the screen asks of the course flow. Each question is answered by the scene flow's own
    // state (the course selection flags, the location's settings, the game state's selection and
    // the riding camera); a test of this one screen may answer one differently by setting it here.
    struct CourseQuestions {
        // The course was opened from the course editor (no boosters then).
        std::function<bool()> editorMode;
        // The course list shows the player's own courses (no hints then).
        std::function<bool()> customMode;
        // Whether the loaded location allows boosters on that course index.
        std::function<bool(int32_t courseIndex)> boostersAllowed;
        // The index of the course last played in the selected location.
        std::function<int32_t()> lastPlayedCourseIndex;
        // The selected location's content id.
        std::function<std::string()> selectedParcourId;
        // Puts the riding camera on the scene's pre-start target.
        std::function<void()> showPreStartCamera;
    };
    CourseQuestions courseQuestions;

    // Authored.
    engine::Ref<engine::GameObject> boosterList;
    // On a course without boosters the title gives way to a note that says so (both may be absent).
    engine::Ref<engine::GameObject> boosterTitle;
    engine::Ref<engine::GameObject> noBoostersNote;
    std::vector<Hint> hints;
    engine::Ref<engine::GameObject> hintText;
    engine::Ref<engine::GameObject> hintImage;
    engine::Ref<engine::GameObject> entryTemplate;
    engine::Ref<engine::GameObject> entryTemplateDisabled;

    // Run time.
    std::vector<engine::Ref<BoosterSelectionEntry>> entries;

    void VisitFields(engine::FieldArchive& a) override;

    void Init() override;
    void Show(bool show, UISystem::UIStateID newState, UISystem::UIStateID lastState, bool instant,
              const std::vector<std::string>& parameters) override;
    bool OnBack() override;
    // "play" starts the run, "back" leaves as the back button does.
    void OnButton(const std::string& id) override;

    void Fill();
    void SelectBooster(BoosterSelectionEntry& clicked);
    void OnPlay();

    // The live screen (null when none exists).
    static BoosterSelection* instance() { return s_instance; }
    // The entry showing that kind on the live screen (null when there is none).
    static BoosterSelectionEntry* EntryOf(Item::Type type);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void HideTemplates();
    bool BoostersShown() const;
    int32_t LastPlayedCourse() const;
    void ShowPreStartCamera() const;

    static inline BoosterSelection* s_instance = nullptr;
};
