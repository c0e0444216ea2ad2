/*
 * Switches scene objects on or off by three separate rules. The progress rule runs at start, on
 * later enabling and whenever RefreshAll is called. The state rule follows each UI state change
 * while its component is enabled, and the group rule decides once at start.
 */
#include "game/horses/EnableByProgress.h"

#include "engine/core/GameObject.h"
#include "engine/scene/FieldArchive.h"
#include "game/core/services/GameServices.h"
#include "game/core/services/ITestGroup.h"
#include "game/courses/CourseSaveData.h"
#include "game/ui/UIManager.h"

#include <algorithm>

void EnableByProgress::OnCreated() {
    s_instances.push_back(this);
}

// The list holds raw pointers, so an instance has to leave it before its memory goes.
void EnableByProgress::OnDestroyed() {
    s_instances.erase(std::remove(s_instances.begin(), s_instances.end(), this), s_instances.end());
}

void EnableByProgress::OnStarted() {
    Referesh();
}

void EnableByProgress::OnEnabled() {
    // The first enabling is skipped if it comes before the start, because OnStarted does that
    // refresh.
    if (isStarted()) Referesh();
}

void EnableByProgress::Referesh() {
    // With the default of 3, two unlocked courses hide the object and three show it.
    if (engine::GameObject* o = controlledObject.get())
        o->SetActive(CourseSaveData::GetTotalUnlockedCourses() >= requiredUnlocks);
}

void EnableByProgress::RefreshAll() {
    for (size_t i = s_instances.size(); i-- > 0;) {
        EnableByProgress* e = s_instances[i];
        if (!e || e->isDestroyed()) {
            s_instances.erase(s_instances.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        e->Referesh();
    }
}

void EnableByProgress::VisitFields(engine::FieldArchive& a) {
    a("controlledObject", controlledObject);
    a("requiredUnlocks", requiredUnlocks);
}

void EnableByState::OnEnabled() {
    // The subscription brings only later changes, so the state that is already current is applied
    // by hand.
    Apply(UISystem::UIManager::currentState());
    m_change = UISystem::UIManager::OnStateChange().Subscribe([this](UISystem::UIStateID s) { Apply(s); });
}

void EnableByState::OnDisabled() {
    m_change.Reset();
}

void EnableByState::Apply(UISystem::UIStateID state) {
    bool listed = std::find(states.begin(), states.end(), state) != states.end();
    // With states {ingame} and inversion on, the objects hide in ingame and show in every other
    // state. An empty list hides them always, or shows them always when inverted.
    if (invertMode) listed = !listed;
    for (auto& o : controlledObjects)
        if (engine::GameObject* go = o.get()) go->SetActive(listed);
}

void EnableByState::VisitFields(engine::FieldArchive& a) {
    a("controlledObjects", controlledObjects);
    a("states", states);
    a("invertMode", invertMode);
}

void EnableByGroup::OnStarted() {
    const std::string group = GameServices::Get<ITestGroup>(world()).group();
    bool listed = std::find(groups.begin(), groups.end(), group) != groups.end();
    if (invertMode) listed = !listed;
    for (auto& o : controlledObjects)
        if (engine::GameObject* go = o.get()) go->SetActive(listed);
}

void EnableByGroup::VisitFields(engine::FieldArchive& a) {
    a("controlledObjects", controlledObjects);
    a("groups", groups);
    a("invertMode", invertMode);
}
