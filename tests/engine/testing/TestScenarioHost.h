#pragma once
// A scenario host over a world the test owns: an in-memory key-value store, no scenes to load, no
// player folder, no restart. Enough to run scenario commands against hand-built objects.
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/MemoryKeyValueStore.h"
#include "engine/testing/ScenarioHost.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine::testing_support {

class TestScenarioHost : public ScenarioHost {
public:
    explicit TestScenarioHost(World& w)
        : m_world(w), m_scenes(w, [](std::string_view) { return std::nullopt; }) {}
    World& world() override { return m_world; }
    KeyValueStore& store() override { return m_store; }
    SceneManager& scenes() override { return m_scenes; }
    const std::filesystem::path& playerFolder() const override { return m_folder; }
    bool Restart() override { return false; }
    float frameTime() const override { return 0.02f; }
    void SetFrameTime(float) override {}
    void RunFrame(float g, float r) override { m_world.RunFrame(g, r); }

private:
    World& m_world;
    MemoryKeyValueStore m_store;
    SceneManager m_scenes;
    std::filesystem::path m_folder;
};

} // namespace engine::testing_support
