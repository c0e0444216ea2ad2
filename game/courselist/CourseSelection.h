#pragma once
// CourseSelection: the course list of a location, the screen of the UI state courseSelection.
// Lists the selected location's packaged courses (each unlocked by two record stars on the one
// before it) or, in user mode, the player's own courses oldest first, and starts the chosen one
// in the location scene. A panel below the persistent UI manager, published as instance while it
// exists; it owns the cards it made from the card templates and rebuilds them on every Fill.
// The two mode flags are process-wide and outlive the screen.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/FieldArchive.h"
#include "game/session/scene/CourseSelectionFlags.h"
#include "game/ui/UIGroup.h"

#include <string>
#include <vector>

namespace engine {
class RectTransform;
class ScrollRect;
} // namespace engine

class CourseSelectionEntry;
class ParcourInfo;
namespace UISystem {
class TutorialStep;
}

struct LocationSprite {
    std::string locationName;
    std::string locationSprite;
    void VisitFields(engine::FieldArchive& a) {
        a("locationName", locationName);
        a("locationSprite", locationSprite);
    }
};

class CourseSelection : public UISystem::UIGroup {
public:
    // Set at creation, cleared at destruction.
    static inline CourseSelection* instance = nullptr;
    // The list shows the player's courses; a course was opened in the editor (kept through its
    // test rides). Shared with the scene logic, which reads them when it loads the course.
    static inline bool& customMode = CourseSelectionFlags::customMode;
    static inline bool& editorMode = CourseSelectionFlags::editorMode;

    // Authored.
    engine::Ref<engine::ScrollRect> coursesList;
    engine::Ref<engine::GameObject> coursesRoot;
    engine::Ref<engine::RectTransform> courseListContentRect;
    // Card templates (resource paths below templates/) for packaged and for user courses.
    std::string systemCourseTemplate = "ui/CourseSelectionEntry";
    std::string userCourseTemplate = "ui/UserCourseSelectionEntry";
    // The new-course card: first in the list, shown only in user mode, with its hint.
    engine::Ref<engine::GameObject> newCourseButton;
    engine::Ref<UISystem::TutorialStep> newCourseTutorial;
    engine::Ref<engine::GameObject> backButton;
    engine::Ref<engine::GameObject> locationText;
    engine::Ref<engine::GameObject> locationImage;
    std::vector<LocationSprite> locationSprites;
    std::vector<engine::Ref<engine::GameObject>> objectsCustomMode;
    std::vector<engine::Ref<engine::GameObject>> objectsSystemMode;

    // Run time.
    std::vector<engine::Ref<CourseSelectionEntry>> courses;
    std::vector<engine::Ref<CourseSelectionEntry>> sortedCourses;
    engine::Ref<CourseSelectionEntry> courseToDelete;
    bool setCam = false;

    void VisitFields(engine::FieldArchive& a) override;

    void Init() override;
    void Show(bool show, UISystem::UIStateID newState, UISystem::UIStateID lastState, bool instant,
              const std::vector<std::string>& parameters) override;
    bool OnBack() override;

    void Fill();
    void LoadCourse(CourseSelectionEntry& entry, bool editor);
    void DeleteCourse(CourseSelectionEntry& entry);
    void OnLoadEditor();
    void SetCustomMode(bool custom);
    // Back to the main scene's in-game screen.
    static void LoadSelectionScreen();
    void SetListIndex(int32_t index);
    // Scrolls the list at once so the card is centred (the new-course card for none); for a tap
    // on a card that may lie outside the view.
    void ShowEntry(const CourseSelectionEntry* entry);
    // The card of the course with that file name, none when the list has no such course.
    CourseSelectionEntry* FindEntry(const std::string& fileName) const;
    // -1, 0 or 1 by creation time (older first); files that cannot be asked compare equal.
    static int CompareFileDates(const std::string& f1, const std::string& f2);

    // The list position the scroll view was last set to (0..1), for tests.
    float listPosition() const { return m_listPosition; }
    const std::vector<engine::Ref<CourseSelectionEntry>>& entries() const { return courses; }

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void UpdateModeObjects();
    void ClearEntries();
    void LoadSystemCourses(const ParcourInfo& location);
    void LoadUserCourses(const ParcourInfo& location);
    CourseSelectionEntry* MakeEntry(const std::string& templatePath, const std::string& name);
    engine::Routine ScrollTo(int32_t index);
    void ApplyListIndex(int32_t index);
    void OfferTutorial();

    engine::RoutineId m_scroll{};
    bool m_scrolling = false;
    float m_listPosition = 0.0f;
    engine::Subscription m_backClick;
    engine::Subscription m_newClick;
};
