/*
 * Queues popups through the static UIManager calls and answers them by calling the layer directly.
 * The head of the queue picks the window by its type, and an answer runs the head's callback and
 * removes the request. With more requests waiting, the layer fills the next window on a switched
 * notice; with none, or while blocked, it drops uiShow and counts as inactive after leftHide. The
 * tests send these notices by hand, so their order in a test matters.
 */
#include "UiTestWorld.h"

#include "engine/core/Log.h"
#include "game/ui/Popup.h"

#include <gtest/gtest.h>

namespace {

using namespace uitest;
using engine::LogCapture;
using engine::LogLevel;

// A popup layer with one window per listed type, each with close, yes and no buttons.
class PopupTest : public ::testing::Test {
protected:
    // The windows, their types and their buttons are all in place before ui.Start(). The buttons
    // are bare objects because the tests look only at their active flags and send answers by name
    // through OnButton.
    PopupTest() : ui({"Hud"}, {{UIStateID::start, {"Hud"}}}, true) {
        auto& windows = ui.world.CreateObject("Windows", &ui.layer->transform());
        ui.layer->windowsParent = &windows;
        for (PopupType t : {PopupType::simpleText, PopupType::simpleRequest}) {
            auto& go = ui.world.CreateObject(std::string(engine::ToName(t)), &windows.transform());
            auto& p = go.AddComponent<Popup>();
            p.type = t;
            p.btnClose = &ui.world.CreateObject("Close", &go.transform());
            p.btnYes = &ui.world.CreateObject("Yes", &go.transform());
            p.btnNo = &ui.world.CreateObject("No", &go.transform());
            windows_[t] = &p;
        }
        ui.Start();
    }

    // Builds a callback that notes its name and the answer, such as "first:yes", and hands close
    // back to the manager. The name is captured by value because the callback runs long after this
    // call has returned.
    OnPopupButtonDelegate Record(const std::string& name, ClosePopupRetval close = ClosePopupRetval::std) {
        return [this, name, close](PopupRetval v, const PopupRetData&) {
            answers.push_back(name + ":" + std::string(engine::ToName(v)));
            return close;
        };
    }
    PopupManager& layer() { return *ui.layer; }

    UiWorld ui;
    std::map<PopupType, Popup*> windows_;
    std::vector<std::string> answers;
};

TEST_F(PopupTest, QueuedRequestsShowInTurnAndEachCallbackGetsItsOwnAnswer) {
    UIManager::ShowPopup(PopupType::simpleRequest, "first?", Record("first"));
    UIManager::ShowPopup(PopupType::simpleText, "second", Record("second"));
    // The request on display stays in the queue until it is answered, so one shown and one waiting
    // make two.
    ASSERT_EQ(layer().queue().size(), 2u);
    EXPECT_EQ(layer().displayed(), windows_[PopupType::simpleRequest]);
    EXPECT_TRUE(windows_[PopupType::simpleRequest]->gameObject().activeSelf());
    EXPECT_FALSE(windows_[PopupType::simpleText]->gameObject().activeSelf());
    EXPECT_TRUE(windows_[PopupType::simpleRequest]->btnYes->activeSelf());

    layer().OnButton("yes");
    // The callback runs inside OnButton, before the layer has switched windows.
    EXPECT_EQ(answers, std::vector<std::string>{"first:yes"});
    // The layer's controller switches; the next window is filled when it says so.
    layer().OnAnimEvent(UIAnimEventType::switched);
    EXPECT_EQ(layer().displayed(), windows_[PopupType::simpleText]);
    EXPECT_TRUE(windows_[PopupType::simpleText]->gameObject().activeSelf());
    EXPECT_FALSE(windows_[PopupType::simpleText]->btnYes->activeSelf()) << "a message has no yes/no";
    EXPECT_FALSE(windows_[PopupType::simpleText]->btnNo->activeSelf());

    layer().OnButton("no");
    EXPECT_EQ(answers, (std::vector<std::string>{"first:yes", "second:no"}));
    // The last answer empties the queue and drops uiShow at once; popupActive is looked at only
    // after the notice that the layer has gone.
    EXPECT_FALSE(layer().IsPopupOpen());
    EXPECT_FALSE(layer().uiShow);
    layer().OnAnimEvent(UIAnimEventType::leftHide);
    EXPECT_FALSE(layer().popupActive());
}

TEST_F(PopupTest, BackAnswersUndefAndClosesOnlyTheHead) {
    UIManager::ShowPopup(PopupType::simpleRequest, "a?", Record("a"));
    UIManager::ShowPopup(PopupType::simpleRequest, "b?", Record("b"));
    std::vector<std::string> backLog;
    // The Hud panel notes each back press it is asked about, so an empty log shows that the press
    // stopped at the popup.
    ui["Hud"].backLog = &backLog;
    UIManager::OnBack();
    EXPECT_EQ(answers, std::vector<std::string>{"a:undef"});
    EXPECT_EQ(layer().queue().size(), 1u);
    EXPECT_TRUE(backLog.empty()) << "the popup took the press";
    layer().OnAnimEvent(UIAnimEventType::switched);
    UIManager::OnBack();
    EXPECT_EQ(answers, (std::vector<std::string>{"a:undef", "b:undef"}));
    // With the queue empty the layer does not take the press.
    EXPECT_FALSE(layer().OnBack());
}

TEST_F(PopupTest, CallbacksMayQueueMoreAndUnknownIdsCallNothing) {
    UIManager::ShowPopup(PopupType::simpleRequest, "sure?", [this](PopupRetval v, const PopupRetData&) {
        answers.push_back(std::string("outer:") + std::string(engine::ToName(v)));
        // This queues a request while the outer one is still being answered.
        UIManager::ShowPopup(PopupType::simpleText, "done", Record("inner"));
        return ClosePopupRetval::std;
    });
    layer().OnButton("later");
    // One entry of type simpleText means the answered request was removed and the one its callback
    // added was kept. Removing the wrong end of the queue would fail here.
    ASSERT_EQ(layer().queue().size(), 1u);
    EXPECT_EQ(layer().queue().front().type, PopupType::simpleText);
    layer().OnAnimEvent(UIAnimEventType::switched);
    // No answer has this name, so no callback runs, but the popup is closed all the same.
    layer().OnButton("shrug");
    EXPECT_EQ(answers, std::vector<std::string>{"outer:later"});
    EXPECT_FALSE(layer().IsPopupOpen());

    LogCapture log;
    layer().OnButton("yes");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "PopupManager.OnButton: no popup in list!"));
}

TEST_F(PopupTest, MissingWindowTypeIsLoggedAndStaysQueuedUntilClosed) {
    LogCapture log;
    // The fixture has no voting window. The request still becomes the head, so the popup counts as
    // open while the layer stays inactive, and a back press can still answer it and clear it.
    UIManager::ShowPopup(PopupType::voting, "vote", Record("vote"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Popup (FindPopup) - popup not found: voting"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "popup type voting not found!"));
    EXPECT_TRUE(layer().IsPopupOpen());
    EXPECT_FALSE(layer().popupActive());
    UIManager::OnBack();
    EXPECT_EQ(answers, std::vector<std::string>{"vote:undef"});
}

TEST_F(PopupTest, BlockerHoldsTheNextRequestBack) {
    int holder = 0;
    UIManager::ShowPopup(PopupType::simpleRequest, "a?", Record("a"));
    UIManager::ShowPopup(PopupType::simpleRequest, "b?", Record("b"));
    // The blocker is set and released with the same address; the value of holder plays no part.
    PopupManager::SetBlocker(&holder, true);
    layer().OnButton("yes");
    EXPECT_FALSE(layer().uiShow) << "blocked: the layer hides instead of switching";
    layer().OnAnimEvent(UIAnimEventType::leftHide);
    EXPECT_FALSE(layer().popupActive());
    PopupManager::SetBlocker(&holder, false);
    // Releasing the blocker brings up the waiting request within the call, with no notice or frame
    // in between.
    EXPECT_TRUE(layer().popupActive());
    EXPECT_TRUE(layer().uiShow);
    layer().OnButton("no");
    EXPECT_EQ(answers, (std::vector<std::string>{"a:yes", "b:no"}));
}

TEST_F(PopupTest, SingleTextGoesSecondAndPicturesPutItFirst) {
    // Read back through the queue, which keeps the request as given.
    UIManager::ShowPopup(PopupType::simpleText, "message", nullptr);
    UIManager::ShowPopup(PopupType::simpleText, std::string("with picture"), Sprite("icon"), nullptr);
    UIManager::ShowPopup(PopupType::simpleText, std::vector<std::string>{"t", "m", "x"}, nullptr);
    // Nothing is answered in this test, so all three requests are still queued in the order they
    // were made.
    ASSERT_EQ(layer().queue().size(), 3u);
    // A lone text is stored at index 1 behind an empty first text. With a picture it takes index
    // 0, and a list is kept as given. The index matters because a window fills its text widgets by
    // position.
    EXPECT_EQ(layer().queue()[0].texts, (PopupTexts{"", "message"}));
    EXPECT_TRUE(layer().queue()[0].sprites.empty());
    EXPECT_EQ(layer().queue()[1].texts, (PopupTexts{"with picture"}));
    EXPECT_EQ(layer().queue()[1].sprites, std::vector<Sprite>{"icon"});
    EXPECT_EQ(layer().queue()[2].texts.size(), 3u);
}

} // namespace
