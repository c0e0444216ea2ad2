/*
 * Delays the start scene until the marker resource can be found, then creates the two templates
 * and removes itself. OnStarted picks the path: Wait polls and ends in Continue, or Continue runs
 * at once.
 */
#include "game/start/WaitingForObb.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/scene/FieldArchive.h"
#include "engine/storage/Resources.h"
#include "game/services/components/Instantiater.h"

void WaitingForObb::VisitFields(engine::FieldArchive& a) {
    a("locaTemplate", locaTemplate);
    a("permissionTemplate", permissionTemplate);
    a("waitForObb", waitForObb);
    a("permissionName", permissionName);
}

void WaitingForObb::OnStarted() {
    if (waitForObb) {
        engine::Log::Info("WaitingForObb:  CheckObb()");
        StartRoutine(Wait());
        return;
    }
    Continue();
}

engine::Routine WaitingForObb::Wait() {
    while (!engine::Resources::Find("test")) {
        engine::Log::Info("WaitingForObb: not found yet");
        // Waits in real time, so a changed game time scale does not slow the polling.
        co_await engine::WaitRealSeconds(1.0f);
    }
    Continue();
}

void WaitingForObb::Continue() {
    if (locaTemplate) Instantiater::Instantiate(*locaTemplate, nullptr, true);
    if (permissionTemplate) Instantiater::Instantiate(*permissionTemplate, nullptr, true, permissionName);
    // Removes this component and leaves its game object in place. It comes last because Wait also
    // ends with this call and nothing may use the component afterwards.
    world().Destroy(*this);
}
