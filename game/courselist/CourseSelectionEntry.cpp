/*
 * Turns one course file and its saved stats into a card and handles the card's buttons.
 * CourseSelection calls Initialize first, which loads the data and works out whether the course
 * can be ridden. SetPlayable then combines that with the unlock state, and packaged cards get
 * SetDifficultyBar once the largest course is known. Button clicks meet in OnButton, which checks
 * the course and passes launch, edit and delete back to the owning list.
 */
#include "game/courselist/CourseSelectionEntry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/ISoundPlayer.h"
#include "game/courselist/CourseSelection.h"
#include "game/courses/CourseSaveData.h"
#include "game/services/LocaFormat.h"
#include "game/services/LocaManager.h"
#include "game/session/Game.h"
#include "game/session/scene/PackagedCourses.h"
#include "game/ui/LocaText.h"
#include "game/ui/TutorialManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiWidgetAccess.h"

#include <algorithm>
#include <cmath>

namespace Widgets = UISystem::UiWidgetAccess;

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (engine::GameObject* o = go.get()) o->SetActive(active);
}

void SetText(const engine::Ref<engine::GameObject>& go, const std::string& text) {
    Widgets::SetText(go.get(), text);
}

// As the riding screen writes a time: the language's decimal separator.
std::string Seconds(float seconds) {
    return FormatLocaSeconds(seconds);
}

void ShowText(const char* textId) {
    UISystem::UIManager::ShowPopup(UISystem::PopupType::simpleText, LocaManager::GetString(textId), {});
}

} // namespace

// Holds the authored widgets, colours and badges; the stats, the index and the ride flags come
// from Initialize.
void CourseSelectionEntry::VisitFields(engine::FieldArchive& a) {
    a("launchButton", launchButton);
    a("deleteButton", deleteButton);
    a("editButton", editButton);
    a("recordTimeText", recordTimeText);
    a("completionTimeText", completionTimeText);
    a("completionTimeTargetText", completionTimeTargetText);
    a("completionTimeTargetUnit", completionTimeTargetUnit);
    a("errorPointsText", errorPointsText);
    a("recordErrorPointsText", recordErrorPointsText);
    a("indexText", indexText);
    a("filenameText", filenameText);
    a("stars", stars);
    a("starOnColor", starOnColor);
    a("starOffColor", starOffColor);
    a("courseLockedImage", courseLockedImage);
    a("courseBadgeImage", courseBadgeImage);
    a("courseBadgeText", courseBadgeText);
    a("badgeInfos", badgeInfos);
    a("difficultyScrollBar", difficultyScrollBar);
    a("disabledOnLockObjects", disabledOnLockObjects);
    a("firstCourseTutorial", firstCourseTutorial);
    a("noTargetTimeObject", noTargetTimeObject);
    a("noTargetTimeText", noTargetTimeText);
    a("noTargetTimeTutorial", noTargetTimeTutorial);
}

// The three buttons share OnButton, which also catches a click on a card that was never
// initialized.
void CourseSelectionEntry::OnCreated() {
    // The template itself is never live; a copy wires its buttons once.
    m_buttons += Widgets::AddClickListener(launchButton.get(), [this] { OnButton("launch"); });
    m_buttons += Widgets::AddClickListener(editButton.get(), [this] { OnButton("edit"); });
    m_buttons += Widgets::AddClickListener(deleteButton.get(), [this] { OnButton("delete"); });
}

// Returns -1 when there is no course data, which keeps that case apart from a course with 0
// records.
int32_t CourseSelectionEntry::AssetCount() const {
    if (!courseData || !courseData->CourseAssets()) return -1;
    return static_cast<int32_t>(courseData->CourseAssets()->size());
}

// Counts the stars by their displayed colour and not by recordStarCount, so it reports what the
// card really shows.
int32_t CourseSelectionEntry::StarsOn() const {
    int32_t on = 0;
    for (const auto& star : stars)
        if (star && Widgets::GetColor(star.get()) == starOnColor) ++on;
    return on;
}

void CourseSelectionEntry::Initialize(CourseSelection* newOwner, const std::string& folderPath,
                                      const std::string& fileName, const std::string& legacyKey,
                                      int32_t newIndex) {
    owner = newOwner;
    // The mode decides how the file is read and whether the edit and delete buttons appear, so it
    // must be set before the list is filled.
    const bool user = CourseSelection::customMode;
    FilePath = folderPath + fileName;
    wrongResultsSavegameKey = legacyKey;
    courseData = std::make_shared<CourseData>(FilePath);
    const bool read = courseData->LoadRawData(user, [](std::string_view p) { return ReadPackagedCourse(p); });
    if (!read) engine::Log::Warning("CourseSelectionEntry.Initialize: could not read " + FilePath);
    // A target of 45 is shown as a time. A target of 0 reads as not set but can still be ridden,
    // while -1 reads as not set and also blocks the ride.
    const int32_t target = courseData->CompletionTimeTarget();
    // A damaged file says so where the target time would stand; riding it is refused.
    const bool targetIsTime = !courseData->Damaged() && read && target > 0;
    SetText(completionTimeTargetText, courseData->Damaged() ? LocaManager::GetString("COURSE_DAMAGED_SHORT")
                                      : targetIsTime        ? Seconds(static_cast<float>(target))
                                                            : LocaManager::GetString("TIME_NOT_SET"));
    SetActive(completionTimeTargetUnit, targetIsTime);
    // Launching refuses a course below a target of 0; the card says so before the tap does.
    m_ridable = read && !courseData->Damaged() && target >= 0;
    SetActive(noTargetTimeObject, !m_ridable);
    if (!m_ridable) SetReason(courseData->Damaged() ? "COURSE_DAMAGED_SHORT" : "COURSE_NEEDS_TEST_RIDE");

    // The lookup gets both the file path and the legacy key.
    const CourseUserStats stats = CourseSaveData::GetCourseUserStats(FilePath, wrongResultsSavegameKey);
    completionTime = stats.completionTime;
    recordTime = stats.recordTime;
    starCount = stats.starCount;
    // The limit turns a negative value into no stars and keeps the count within three. The next
    // packaged course opens when this is above 1.
    recordStarCount = std::clamp(stats.recordStarCount, 0, 3);
    errorPoints = stats.lastErrorPoints;
    recordErrorPoints = stats.recordErrorPoints;

    SetActive(deleteButton, user);
    SetActive(editButton, user);
    gameObject().SetActive(true);
    // The index counts from 0 and is shown from 1, so the first card reads "1".
    index = newIndex;
    SetText(indexText, std::to_string(index + 1));
    SetText(filenameText, fileName);

    // A negative time means there is none; 0 still counts as a time and is shown.
    SetActive(completionTimeText, completionTime >= 0.0f);
    if (completionTime >= 0.0f) SetText(completionTimeText, Seconds(completionTime));
    // The error points depend on the record time too, so a card without a record shows neither of
    // the two values.
    const bool hasRecord = recordTime >= 0.0f;
    SetActive(recordTimeText, hasRecord);
    SetActive(errorPointsText, hasRecord);
    SetActive(recordErrorPointsText, hasRecord);
    if (hasRecord) {
        SetText(recordTimeText, Seconds(recordTime));
        SetText(errorPointsText, std::to_string(errorPoints));
        SetText(recordErrorPointsText, std::to_string(recordErrorPoints));
    }
    // Two record stars colour stars 0 and 1 as on and the rest as off.
    for (size_t i = 0; i < stars.size(); ++i)
        Widgets::SetColor(stars[i].get(),
                          static_cast<int32_t>(i) < recordStarCount ? starOnColor : starOffColor);

    if (user)
        SetActive(courseBadgeImage, false);
    else
        SetDifficultyBadge(courseData->DifficultyCode());
}

// Looks the difficulty code up in the authored badges. An unknown code is logged and leaves the
// badge as the template has it.
void CourseSelectionEntry::SetDifficultyBadge(const std::string& id) {
    const auto found =
        std::find_if(badgeInfos.begin(), badgeInfos.end(), [&](const Badge& b) { return b.id == id; });
    if (found == badgeInfos.end()) {
        engine::Log::Error("CourseSelectionEntry.SetDifficultyBadge: no badge found for " + id);
        return;
    }
    SetActive(courseBadgeImage, true);
    // A badge without its own sprite keeps the current picture and changes just the colour.
    if (!found->badge.empty()) Widgets::SetSprite(courseBadgeImage.get(), found->badge);
    Widgets::SetColor(courseBadgeImage.get(), found->color);
    if (engine::GameObject* text = courseBadgeText.get()) {
        // A LocaText gets the id, so the label can follow a language change; a plain text gets the
        // translation of this moment.
        if (auto* loca = text->GetComponent<LocaText>(); loca && !found->textId.empty())
            loca->SetId(found->textId);
        else if (!found->textId.empty())
            Widgets::SetText(text, LocaManager::GetString(found->textId));
    }
}

// Writes why the course cannot be ridden, by id where the label has a LocaText and as translated
// text otherwise. A card without that label shows no reason.
void CourseSelectionEntry::SetReason(const char* textId) {
    engine::GameObject* text = noTargetTimeText.get();
    if (!text) return;
    if (auto* loca = text->GetComponent<LocaText>())
        loca->SetId(textId);
    else
        Widgets::SetText(text, LocaManager::GetString(textId));
}

// Relies on m_ridable, so Initialize has to run first. A locked card hides the listed objects. An
// unlocked one that cannot be ridden hides them only if it has a noTargetTimeObject to show
// instead; without one they stay, and OnButton explains the refusal after the tap.
void CourseSelectionEntry::SetPlayable(bool value) {
    IsPlayable = value;
    SetActive(courseLockedImage, !value);
    // A card that cannot be ridden yet shows its reason where the ride button stands.
    for (const auto& o : disabledOnLockObjects)
        SetActive(o, value && (m_ridable || !noTargetTimeObject));
}

void CourseSelectionEntry::SetDifficultyBar(int32_t reference) {
    // The bar shows the obstacles (every record but the horse's start) against the location's
    // longest course. A location whose longest course holds at most the start fills every bar.
    const int32_t count = AssetCount();
    // One record is taken off for the start. A course without data gets -2, which the limit below
    // turns into an empty bar.
    const float obstacles = count >= 0 ? static_cast<float>(count - 1) : -2.0f;
    const float range = static_cast<float>(reference - 1);
    // With a reference of 21 and a count of 11 the bar is 10 / 20 = 0.5. With a reference of 1 the
    // range is 0, so the division is skipped and a course with at least one record gets a full
    // bar.
    m_barSize = range > 0.0f ? std::clamp(obstacles / range, 0.0f, 1.0f) : (count >= 1 ? 1.0f : 0.0f);
    if (engine::GameObject* bar = difficultyScrollBar.get()) {
        // The bar may be built as a scrollbar or as a filled image; the scrollbar is preferred
        // when both are present.
        if (auto* scrollbar = bar->GetComponent<engine::Scrollbar>())
            scrollbar->SetSize(m_barSize);
        else if (auto* image = bar->GetComponent<engine::Image>())
            image->SetFillAmount(m_barSize);
    }
}

void CourseSelectionEntry::OnButton(const std::string& id) {
    GameServices::Get<ISoundPlayer>(world()).Play("buttonClick");
    if (!owner) {
        engine::Log::Error("CourseSelectionEntry.OnButton: card " + gameObject().name() +
                           " was never set up");
        return;
    }
    if (id == "delete") {
        owner->DeleteCourse(*this);
    } else if (id == "launch") {
        // The refusals go from lock to damage to missing target, so the player sees one message,
        // the first that applies. A target of exactly 0 passes.
        if (!IsPlayable) return ShowText("TUTORIAL_COURSESELECTION");
        if (courseData->Damaged()) return ShowText("COURSE_DAMAGED");
        if (courseData->CompletionTimeTarget() < 0) return ShowText("TARGET_TIME_MISSING");
        // Launching the course is what the hint asks for, so it is marked as completed before the
        // tutorial closes.
        if (UISystem::TutorialStep* hint = firstCourseTutorial.get(); hint && !hint->IsCompleted())
            hint->SetCompleted();
        if (auto* tutorial = UISystem::TutorialManager::Of(world())) tutorial->CloseTutorial();
        // The game gets the course before LoadCourse, because that call already switches the scene
        // state.
        if (Game* game = Game::instance()) game->SelectCourse(courseData);
        owner->LoadCourse(*this, false);
    } else if (id == "edit") {
        // A course with a completion time asks first, since editing it gives up the saved result.
        // A negative time means never completed and goes straight to the editor.
        if (completionTime > 1e-4f) {
            UISystem::UIManager::ShowPopup(
                UISystem::PopupType::simpleRequest, LocaManager::GetString("WARNING_EDIT_PLAYED_COURSE"),
                [self = engine::Ref<CourseSelectionEntry>(this)](UISystem::PopupRetval answer,
                                                                 const UISystem::PopupRetData&) {
                    // The list may be rebuilt while the question is open, which destroys this
                    // card. The lambda therefore holds a reference and not this, and does nothing
                    // when the card is gone.
                    CourseSelectionEntry* entry = self.get();
                    if (answer == UISystem::PopupRetval::yes && entry && entry->owner) {
                        // The negative values overwrite the old result, which was ridden on the
                        // course as it was before the edit. This happens before the editor opens.
                        CourseSaveData::SaveCourseUserStats(entry->FilePath, -1.0f, -1, -1, false);
                        entry->owner->LoadCourse(*entry, true);
                    }
                    return UISystem::ClosePopupRetval::std;
                });
            return;
        }
        owner->LoadCourse(*this, true);
    } else {
        // The three wired buttons never get here; it reports an id that was added without a branch
        // above.
        engine::Log::Error("CourseSelectionEntry.OnButton: unknown button " + id);
    }
}
