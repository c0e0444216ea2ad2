/*
 * Makes Game and News available to content files by name and gives test scenarios commands to read
 * and drive the running game. The checking commands go through runner.Expect, which gets the
 * condition, the expected text and the actual text; the others call the same Game methods the game
 * itself uses. Handlers that need Game fetch it when they run, through NeedGame, so registration
 * itself does not need a running game.
 */
#include "game/session/CoreSetup.h"

#include "game/session/Game.h"
#include "game/session/News.h"
#include "game/ui/PopupManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/testing/ScenarioHost.h"
#include "engine/testing/ScenarioRunner.h"

#include <algorithm>

namespace {

// Fills game and returns true, or records a failure and leaves game null. Handlers must return on
// false before they touch the pointer.
bool NeedGame(engine::ScenarioRunner& runner, Game*& game) {
    game = Game::instance();
    return game ? true : runner.Fail("no game state is running");
}

} // namespace

void RegisterCoreComponents() {
    engine::ComponentRegistry::Instance().Register<Game>("Game");
    engine::ComponentRegistry::Instance().Register<News>("News");
}

void RegisterCoreScenarioCommands(engine::ScenarioRunner& runner, engine::ScenarioHost&) {
    // Whether the news popup is on screen (or waiting behind another popup).
    runner.Register("expect-news", 1, "expect-news yes|no", [&runner](const auto& args) {
        if (args[0] != "yes" && args[0] != "no") return runner.Fail("expect-news takes yes or no");
        bool shown = false;
        // Without a PopupManager nothing counts as shown, so "expect-news no" passes. The whole
        // queue is searched because the popup may be waiting behind another.
        if (const UISystem::PopupManager* layer = UISystem::PopupManager::instance())
            for (const auto& call : layer->queue())
                shown = shown || call.type == UISystem::PopupType::news;
        return runner.Expect(shown == (args[0] == "yes"),
                             args[0] == "yes" ? "the news popup" : "no news popup",
                             shown ? "the news popup" : "no news popup");
    });
    runner.Register("expect-selected-horse", 1, "expect-selected-horse BREED", [&runner](const auto& args) {
        Game* game = nullptr;
        if (!NeedGame(runner, game)) return false;
        const HorseInfo* horse = game->selectedHorse();
        // Compares the enum name of the breed, not the raceName that Game stores.
        return runner.Expect(horse && engine::ToName(horse->horseRace) == args[0],
                             "selected horse " + args[0],
                             horse ? std::string(engine::ToName(horse->horseRace)) : "none");
    });
    runner.Register("expect-selected-parcour", 1, "expect-selected-parcour ID", [&runner](const auto& args) {
        Game* game = nullptr;
        if (!NeedGame(runner, game)) return false;
        const ParcourInfo* parcour = game->selectedParcours();
        return runner.Expect(parcour && parcour->id == args[0], "selected parcour " + args[0],
                             parcour ? parcour->id : "none");
    });
    runner.Register("select-horse", 1, "select-horse BREED", [&runner](const auto& args) {
        Game* game = nullptr;
        if (!NeedGame(runner, game)) return false;
        const auto race = engine::ParseEnum<HorseRace>(args[0]);
        if (!race) return runner.Fail("unknown breed " + args[0]);
        // SelectHorse does not check ownership, so a scenario can select a horse that was not
        // bought. The second argument is its instant flag; Game::Load passes false there.
        game->SelectHorse(*race, true);
        return true;
    });
    runner.Register("select-parcour", 1, "select-parcour ID", [&runner](const auto& args) {
        Game* game = nullptr;
        if (!NeedGame(runner, game)) return false;
        // Game logs an unknown id and keeps the old selection; expect-selected-parcour shows which
        // one stands.
        game->SelectParcour(args[0]);
        return true;
    });
    // The store announcing a purchase (COINS: contained coins; -1, the default, is a replay).
    runner.Register("game-purchase", 1, "game-purchase ID [COINS]", [&runner](const auto& args) {
        Game* game = nullptr;
        if (!NeedGame(runner, game)) return false;
        long long coins = -1;
        if (args.size() > 1 && !runner.ParseInt(args[1], coins)) return false;
        // Takes the same path as a real store announcement. The number only decides whether "buy"
        // is played: 100 plays it, -1 does not. Coins are credited through the catalogue's bundle
        // with this id.
        game->OnPurchased({args[0], static_cast<int32_t>(coins)});
        return true;
    });
    // Nothing at warning level or above since the last expect-log (a clean start, for example);
    // leaves the window open for a following expect-log.
    runner.Register("expect-no-warnings", 0, "expect-no-warnings", [&runner](const auto&) {
        std::string found;
        for (const engine::LogEntry& e : runner.LogSinceMark())
            if (e.level != engine::LogLevel::Info && found.empty()) found = e.text;
        return runner.Expect(found.empty(), "no warnings or errors", found.empty() ? "none" : found);
    });
    runner.Register("expect-purchased", 2, "expect-purchased ID yes|no", [&runner](const auto& args) {
        Game* game = nullptr;
        if (!NeedGame(runner, game)) return false;
        // Looks at the game's own list, so the result does not depend on what the store knows.
        const bool listed =
            std::find(game->purchases.begin(), game->purchases.end(), args[0]) != game->purchases.end();
        return runner.Expect(listed == (args[1] == "yes"), args[0] + " purchased: " + args[1],
                             listed ? "yes" : "no");
    });
}
