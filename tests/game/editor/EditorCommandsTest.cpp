// The editor's history: every kind of change undone back to the empty course and redone, with the
// whole course compared after every step; the saved mark; what undo and redo do to ordering mode.
#include "EditorFixture.h"

#include <cmath>
#include <functional>

namespace {

using namespace editortest;

// The whole course as a child sees it: names, places, turns and order.
std::string CourseText() {
    // Positions are rounded to tenths and angles to whole degrees, so float noise from a redo does
    // not count as a change. The remainder is taken after rounding: 359.8 becomes 360 and then 0,
    // the same text as an unturned object. Objects are written in list order, so an undo that
    // brings one back at another place in the list also shows up as a difference.
    std::ostringstream s;
    s << "order " << SceneObjectsTools::instance->LastOrderedObstacle() << ":";
    for (SceneEditorObject* o : SceneObjectsTools::PlacedObjects()) {
        const engine::Vec3 p = o->transform().position();
        s << " " << o->StoredName() << "@" << std::lround(p.x * 10) << "," << std::lround(p.z * 10) << "/"
          << std::lround(o->transform().eulerAngles().y) % 360;
    }
    return s.str();
}

class EditorHistory : public EditorFixture {
protected:
    // Presses on the object's own screen position, then moves round it at a radius of 90 pixels,
    // starting on the +y side and going towards +x. With 90 degrees each of the 20 steps is 4.5
    // degrees. A frame runs after each move so that the turn arrives in small pieces and not as
    // one jump.
    void Circle(SceneEditorObject* o, float degrees) {
        const engine::Vec3 c3 = engine::Camera::main()->WorldToScreenPoint(o->transform().position());
        const engine::Vec2 c(c3.x, c3.y);
        engine::Input& input = engine::Input::Of(world);
        input.QueueTouchDown(0, c);
        Frames(1);
        engine::Vec2 p = c;
        for (int i = 0; i <= 20; ++i) {
            const float t = degrees * engine::kDeg2Rad * static_cast<float>(i) / 20.0f;
            p = c + engine::Vec2(std::sin(t), std::cos(t)) * 90.0f;
            input.QueueTouchMove(0, p);
            Frames(1);
        }
        input.QueueTouchUp(0, p);
        Frames(2);
    }
    void Ordering(bool on) {
        EditorSession::instance->SetObstacleOrderMode(on, false);
        Frames(80);
    }
};

TEST_F(EditorHistory, EveryKindOfChangeUndoesBackToTheEmptyCourseAndRedoesStepByStep) {
    OpenEditor();
    // Start from an empty course: the start point the editor placed goes without a trace.
    SceneObjectsTools::DeleteSceneObj(At(0), false);
    Frames(2);
    // The counts below rely on an empty history here, because each step is expected to add exactly
    // one command.
    ASSERT_FALSE(EditorCommands::CanUndo());

    struct Step {
        const char* what;
        std::function<void()> run;
    };
    // The steps build on each other and cannot be reordered: A is tapped at (5, -5) only because
    // an earlier step dragged it there, and At(2) is B because the start point and A were placed
    // before it.
    const std::vector<Step> steps = {
        {"place the start point", [&] { Place("spawn", -10, -10); }},
        {"place A", [&] { Place("vertical", 0, 0); }},
        {"place B", [&] { Place("oxer", 12, 10); }},
        {"place C", [&] { Place("vertical", -12, 15); }},
        {"move A",
         [&] {
             Tap(0, 0);
             Finger({{0, 0}, {5, -5}});
         }},
        {"turn B",
         [&] {
             Tap(12, 10);
             tools().EnableRotationTool();
             Circle(At(2), 90.0f);
             tools().DisableTool();
         }},
        {"order A",
         [&] {
             // Ordering mode stays on for the next two steps, where a tap adds an obstacle to the
             // order or takes it out. It is switched off again before C is deleted.
             Ordering(true);
             Tap(5, -5);
         }},
        {"order B", [&] { Tap(12, 10); }},
        {"unorder A", [&] { Tap(5, -5); }},
        {"delete C",
         [&] {
             Ordering(false);
             Tap(-12, 15);
             tools().DeleteCurrentSelected();
         }},
        {"delete the ordered B",
         [&] {
             Tap(12, 10);
             tools().DeleteCurrentSelected();
         }},
        {"place D", [&] { Place("oxer", 20, -20); }},
        {"delete all", [&] { EditorSession::instance->DeleteAllConfirmed(); }},
    };

    // states[i] is the course before step i and states[i + 1] the course after it, so the first
    // entry is the empty course.
    std::vector<std::string> states{CourseText()};
    for (const Step& step : steps) {
        step.run();
        Frames(2);
        states.push_back(CourseText());
        // A step without effect would make its undo and redo comparisons pass without testing
        // anything.
        EXPECT_NE(states.back(), states[states.size() - 2]) << step.what << " changed nothing";
        // One command per step, even where a step also taps, switches mode or deletes several
        // objects.
        EXPECT_EQ(EditorCommands::CommandCount(), static_cast<int>(states.size()) - 1) << step.what;
    }
    // The index is unsigned, so it is tested before it is lowered; the loop ends after handling 0.
    for (size_t i = steps.size(); i-- > 0;) {
        ASSERT_TRUE(EditorCommands::CanUndo());
        EditorCommands::Undo();
        Frames(2);
        EXPECT_EQ(CourseText(), states[i]) << "undo of " << steps[i].what;
    }
    EXPECT_FALSE(EditorCommands::CanUndo());
    EXPECT_TRUE(SceneObjectsTools::PlacedObjects().empty());
    for (size_t i = 0; i < steps.size(); ++i) {
        ASSERT_TRUE(EditorCommands::CanRedo());
        EditorCommands::Redo();
        Frames(2);
        EXPECT_EQ(CourseText(), states[i + 1]) << "redo of " << steps[i].what;
    }
    EXPECT_FALSE(EditorCommands::CanRedo());
}

TEST_F(EditorHistory, TheSavedMarkStaysOnItsCommandThroughUndoAndRedoAndGoesWithADroppedRedo) {
    OpenEditor();
    Place("vertical", 0, 0);
    Place("oxer", 10, 10);
    // What a save does: mark the newest command in effect.
    Command* saved = EditorCommands::GetCurrentCommand();
    ASSERT_TRUE(saved);
    saved->IsValidSaveState = true;
    EditorCommands::Undo();
    ASSERT_TRUE(EditorCommands::GetCurrentCommand());
    EXPECT_FALSE(EditorCommands::GetCurrentCommand()->IsValidSaveState) << "the course differs from the file";
    EditorCommands::Redo();
    EXPECT_TRUE(EditorCommands::GetCurrentCommand()->IsValidSaveState) << "back to the saved course";
    // Two commands are in effect and the index is 0, so it counts from the newest one.
    EXPECT_EQ(EditorCommands::CurrentCommandIndex(), 0);

    // Undo past the mark and change something else: the marked command is gone for good.
    EditorCommands::Undo();
    Place("vertical", -10, 10);
    EXPECT_FALSE(EditorCommands::CanRedo());
    // The undone oxer made way for the new placement: two commands, less one, plus one.
    EXPECT_EQ(EditorCommands::CommandCount(), 2);
    EXPECT_FALSE(EditorCommands::GetCurrentCommand()->IsValidSaveState);
    EditorCommands::Undo();
    EditorCommands::Undo();
    EXPECT_EQ(EditorCommands::GetCurrentCommand(), nullptr) << "everything undone";
}

TEST_F(EditorHistory, NothingToUndoOrRedoRaisesNoCallbackAndUndoRestoresTheOrderingModeOfTheChange) {
    OpenEditor();
    // Declared before the subscriptions because their callbacks hold it by reference, so it
    // outlives them.
    int calls = 0;
    engine::SubscriptionSet subs;
    EditorCommands& h = *EditorCommands::instance;
    subs += h.OnPreCommandCallback.Subscribe([&] { ++calls; });
    subs += h.OnUndoCommandCallback.Subscribe([&] { ++calls; });
    subs += h.OnRedoCommandCallback.Subscribe([&] { ++calls; });
    EditorCommands::Undo();
    EditorCommands::Redo();
    EXPECT_EQ(calls, 0);

    Place("vertical", 0, 0);
    Ordering(true);
    Tap(0, 0);
    ASSERT_EQ(tools().LastOrderedObstacle(), 1);
    // Mode is left by hand first, so that finding it on after the undo shows that the undo brought
    // it back.
    Ordering(false);
    EditorCommands::Undo();
    EXPECT_TRUE(tools().IsOrderingObstacles())
        << "ordering mode comes back before the obstacle leaves the order";
    EXPECT_EQ(tools().LastOrderedObstacle(), 0);
    EditorCommands::Undo(); // the placement: ordering mode is left first
    EXPECT_FALSE(tools().IsOrderingObstacles());
    // One total for all three callbacks, covering the placement, the ordering and both undos.
    EXPECT_EQ(calls, 4);
}

} // namespace
