#pragma once
// WaitingForObb: the start scene's first step. Where the game's large content comes as a separate
// package it waits for it (a look every second for the packaged marker resource "test"), then
// brings up the localisation (when the text service is not running yet) and the permission
// setter, and removes itself.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

class WaitingForObb : public engine::Component {
public:
    engine::Ref<engine::GameObject> locaTemplate;
    engine::Ref<engine::GameObject> permissionTemplate;
    bool waitForObb = false;
    // The name of the live copy (the template in the scene keeps its own).
    std::string permissionName = "StartScreen";

    void VisitFields(engine::FieldArchive& a) override;

protected:
    void OnStarted() override;

private:
    engine::Routine Wait();
    void Continue();
};
