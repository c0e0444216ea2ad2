#pragma once
// EnableByProgress, EnableByState, EnableByGroup: show or hide scene objects by the player's
// progress (unlocked courses), the current UI state, or the player's test group (the world's
// ITestGroup). Small rules on scene objects; each lives with its object. EnableByProgress
// instances are listed process-wide so that a course result can refresh them all.
#include "game/core/UIStateTypes.h"

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

class EnableByProgress : public engine::Component {
public:
    engine::Ref<engine::GameObject> controlledObject;
    int32_t requiredUnlocks = 3;

    void Referesh();
    static void RefreshAll();
    static const std::vector<EnableByProgress*>& instances() { return s_instances; }

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    static inline std::vector<EnableByProgress*> s_instances;
};

class EnableByState : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> controlledObjects;
    std::vector<UISystem::UIStateID> states;
    bool invertMode = false;

    void Apply(UISystem::UIStateID state);

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::Subscription m_change;
};

class EnableByGroup : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> controlledObjects;
    std::vector<std::string> groups;
    bool invertMode = false;

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnStarted() override;
};
