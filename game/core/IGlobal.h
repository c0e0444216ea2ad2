#pragma once
// Base of the components the game state initialises once at start-up and, when they carry an
// id, registers for everyone to reach (the UI groups derive from it too). Owned by their scene
// objects; the registry in Game holds weak references only.
#include "game/core/GameTypes.h"

#include "engine/core/Component.h"
#include "engine/scene/FieldArchive.h"

#include <cstdint>
#include <string>

class IGlobal : public engine::Component {
public:
    GlobalID id = GlobalID::undef;

    virtual void Init() = 0;
    // The hook set of a save system a global may join; nothing calls them yet.
    virtual void SetSaveData(const std::string& /*data*/, int32_t /*version*/) {}
    virtual void SetSaveDataFinished() {}
    virtual std::string GetSaveData() { return {}; }
    virtual void InitSaveGame() {}

    void VisitFields(engine::FieldArchive& a) override { a("id", id); }
};
