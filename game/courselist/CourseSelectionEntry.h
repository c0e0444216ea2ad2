#pragma once
// CourseSelectionEntry: one course card of the course list. Made from a card template by the
// course list (CourseSelection), which owns it and destroys it on every refill; it reads its
// course file and statistics once when set up and never writes them, except through the
// buttons (launch, edit, delete), which hand the work to its owner.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/FieldArchive.h"
#include "game/courses/CourseData.h"
#include "game/ui/TutorialStep.h"

#include <memory>
#include <string>
#include <vector>

class CourseSelection;

// A difficulty code's badge picture; the colour tints the badge (white leaves the picture alone)
// and the text id names the difficulty on it.
struct Badge {
    std::string id;
    std::string badge;
    engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    std::string textId;
    void VisitFields(engine::FieldArchive& a) {
        a("id", id);
        a("badge", badge);
        a("color", color);
        a("textId", textId);
    }
};

class CourseSelectionEntry : public engine::Component {
public:
    // Editor-set widgets; each may be absent.
    engine::Ref<engine::GameObject> launchButton;
    engine::Ref<engine::GameObject> deleteButton;
    engine::Ref<engine::GameObject> editButton;
    engine::Ref<engine::GameObject> recordTimeText;
    engine::Ref<engine::GameObject> completionTimeText;
    engine::Ref<engine::GameObject> completionTimeTargetText;
    engine::Ref<engine::GameObject> errorPointsText;
    engine::Ref<engine::GameObject> recordErrorPointsText;
    engine::Ref<engine::GameObject> indexText;
    engine::Ref<engine::GameObject> filenameText;
    std::vector<engine::Ref<engine::GameObject>> stars;
    engine::Color starOnColor{1.0f, 0.8f, 0.2f, 1.0f};
    engine::Color starOffColor{1.0f, 1.0f, 1.0f, 0.25f};
    engine::Ref<engine::GameObject> courseLockedImage;
    engine::Ref<engine::GameObject> courseBadgeImage;
    // The text on the badge (its LocaText, or the text widget itself).
    engine::Ref<engine::GameObject> courseBadgeText;
    std::vector<Badge> badgeInfos;
    engine::Ref<engine::GameObject> difficultyScrollBar;
    std::vector<engine::Ref<engine::GameObject>> disabledOnLockObjects;
    // The hint that points a first-time player at the first course (may be absent).
    engine::Ref<UISystem::TutorialStep> firstCourseTutorial;
    // Shown instead of the ride button while the course cannot be ridden (no target time before
    // its test ride, or a damaged file), with the reason in its text (each may be absent).
    engine::Ref<engine::GameObject> noTargetTimeObject;
    engine::Ref<engine::GameObject> noTargetTimeText;
    // The hint that sends the player to the editor to finish such a course (may be absent).
    engine::Ref<UISystem::TutorialStep> noTargetTimeTutorial;

    // Run time, filled by Initialize.
    CourseSelection* owner = nullptr;
    std::string FilePath;
    std::string wrongResultsSavegameKey;
    int32_t index = 0;
    std::shared_ptr<CourseData> courseData;
    float completionTime = -1.0f;
    float recordTime = -1.0f;
    int32_t starCount = -1;
    int32_t recordStarCount = 0;
    int32_t errorPoints = -1;
    int32_t recordErrorPoints = -1;
    bool IsPlayable = false;

    void VisitFields(engine::FieldArchive& a) override;

    // Reads the course at folderPath + fileName and its statistics and fills the card.
    void Initialize(CourseSelection* owner, const std::string& folderPath, const std::string& fileName,
                    const std::string& wrongResultsSavegameKey, int32_t index);
    void SetPlayable(bool value);
    void SetDifficultyBar(int32_t referenceAssetCount);
    void SetDifficultyBadge(const std::string& id);
    // "launch", "edit" or "delete".
    void OnButton(const std::string& id);

    // Records of the course read, -1 when nothing was read.
    int32_t AssetCount() const;
    // The course can be started: read, whole, and with a target time (a new course gets one
    // from its test ride).
    bool IsRidable() const { return m_ridable; }
    // The difficulty bar's share (0..1) as last set.
    float difficultyBarSize() const { return m_barSize; }
    // How many star images are on.
    int32_t StarsOn() const;

protected:
    void OnCreated() override;

private:
    void SetReason(const char* textId);
    engine::SubscriptionSet m_buttons;
    float m_barSize = 0.0f;
    bool m_ridable = false;
};
