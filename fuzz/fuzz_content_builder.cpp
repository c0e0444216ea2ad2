// Feeds arbitrary text to the content builder as a scene file and as a template, with every
// component the game registers: objects, fields and references of any shape must load or be
// refused with a log line, never crash.
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/scene/ContentBuilder.h"
#include "engine/scene/EngineSetup.h"
#include "engine/ui/UiSetup.h"
#include "game/GameSetup.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool registered = [] {
        engine::RegisterEngineComponents();
        engine::RegisterUiComponents();
        game::RegisterComponents();
        return true;
    }();
    (void)registered;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::World world;
    engine::TemplateLibrary templates(world, [&text](std::string_view path) -> std::optional<std::string> {
        if (path == "templates/fuzzed") return text;
        return std::nullopt;
    });
    engine::Scene& staging = world.CreateScene("fuzz (loading)", engine::Scene::Kind::Loading);
    engine::ContentBuilder builder(world, staging, "fuzz", &templates);
    if (builder.Parse(text)) {
        while (!builder.BuildSome(16)) {
        }
        builder.ReadFields();
    }
    (void)templates.Get("templates/fuzzed");
    return 0;
}
