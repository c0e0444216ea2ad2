// The physics layers the game's code tests for are those the content is built with: a layer is
// named and numbered once, in content/physics_layers.json, and a number in code that drifts from
// it would make bars, the ground or the horse silently stop being recognised.
#include "game/editor/SceneObjectsTools.h"
#include "game/riding/horse/PlayerController.h"
#include "game/riding/obstacles/Obstacle.h"
#include "game/riding/obstacles/ObstacleCourseManager.h"
#include "game/riding/obstacles/ObstaclePiece.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

TEST(PhysicsLayersTest, CodeUsesTheLayersOfTheContentTable) {
    std::ifstream in(HOOFLINE_CONTENT_SOURCES "/physics_layers.json");
    std::stringstream text;
    text << in.rdbuf();
    const auto table = nlohmann::json::parse(text.str(), nullptr, false);
    ASSERT_FALSE(table.is_discarded());
    const auto& layers = table["layers"];
    const std::pair<const char*, int> cases[] = {
        {"bars", Obstacle::obstacleBarLayer},
        {"scenery", Obstacle::combinedMeshLayer},
        {"ground", ObstaclePiece::groundLayer},
        {"ground", ObstacleCourseManager::groundLayer},
        {"horseBody", ObstaclePiece::playerCollisionLayer},
        {"horseBody", playerCollisionLayer},
        {"ground", SceneObjectsTools::GROUND_LAYER},
        {"editorPick", SceneObjectsTools::kPickLayer},
        {"editorFootprint", SceneObjectsTools::kFootprintLayer},
    };
    for (const auto& [name, inCode] : cases) {
        ASSERT_TRUE(layers.contains(name)) << name;
        EXPECT_EQ(layers[name].get<int>(), inCode) << name;
    }
}
