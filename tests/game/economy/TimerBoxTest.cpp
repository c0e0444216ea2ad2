// The timer box: its stored record read back as written and every damaged record refused (so a
// new one is used), the weighted contents and coin ranges, the counter's text, and the box's
// rules (fresh install ready, one payout per opening, the video skip once until a normal
// opening, the wait kept across a restart).
#include "EconomyTestWorld.h"

#include "game/RecordingServices.h"
#include "game/core/services/IOnlineTester.h"
#include "game/economy/loot/BoxTimer.h"
#include "game/economy/loot/TimerBox.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class Online : public IOnlineTester {
public:
    bool online() const override { return true; }
};

// A time on one fixed day; offset is in minutes east of UTC, so 120 is +02:00. The parts must be
// valid, since the optional is dereferenced directly.
engine::DateTime At(int hour, int minute = 0, int offset = 120) {
    return *engine::DateTime::FromParts(2026, 6, 1, hour, minute, 0, 0, offset);
}

// Takes the three values as text so that tests can put in malformed ones, and must match ToXml
// character for character.
std::string Record(const std::string& timeNext, const std::string& numOpened, const std::string& doubled) {
    return "<?xml version=\"1.0\" encoding=\"utf-16\"?>\n<BoxTimerSaveData "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
           "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n"
           "  <timeNext>" +
           timeNext + "</timeNext>\n  <numOpened>" + numOpened + "</numOpened>\n  <doubled>" + doubled +
           "</doubled>\n</BoxTimerSaveData>";
}

TEST(BoxTimerSaveData, ARecordReadsBackAsWrittenInTheEarlierReleasesShape) {
    // A tick is 100 ns, so 1234567 ticks add 0.1234567 s and use all seven fraction digits.
    const BoxTimerSaveData record{engine::DateTime(At(14, 30).Ticks() + 1234567, 120), 7, true};
    const std::string xml = record.ToXml();
    EXPECT_EQ(xml, Record("2026-06-01T14:30:00.1234567+02:00", "7", "true"));
    std::string error;
    const auto back = BoxTimerSaveData::FromXml(xml, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, record);
    // As an earlier release wrote it: fewer fraction digits, another zone, elements reordered.
    const auto earlier = BoxTimerSaveData::FromXml(
        "<?xml version=\"1.0\" encoding=\"utf-16\"?><BoxTimerSaveData><numOpened>0</numOpened>"
        "<doubled>false</doubled><timeNext>2025-12-24T08:00:00.5-05:00</timeNext><later>x</later></"
        "BoxTimerSaveData>",
        error);
    ASSERT_TRUE(earlier) << error;
    // -05:00 is -300 minutes; the hour stays 8 as written, not the 13 it is in UTC.
    EXPECT_EQ(earlier->timeNext.UtcOffsetMinutes(), -300);
    EXPECT_EQ(earlier->timeNext.Hour(), 8);
}

TEST(BoxTimerSaveData, EveryDamagedRecordIsRefusedWithItsReason) {
    const std::string good = "2026-06-01T14:30:00.0000000+02:00";
    // Pairs a damaged text with a piece of the error it must produce. The zero-byte case passes
    // its length, 18 + 1 + 19 = 38, because a plain C string would end at the zero.
    const std::vector<std::pair<std::string, std::string>> damaged = {
        {"", "empty"},
        {"not xml at all", "not XML"},
        {Record(good, "1", "false").substr(0, 120), "not XML"},
        {Record("yesterday", "1", "false"), "timeNext"},
        {Record("2026-13-01T00:00:00", "1", "false"), "timeNext"},
        {Record(good, "-1", "false"), "numOpened"},
        {Record(good, "1x", "false"), "numOpened"},
        {Record(good, "99999999999", "false"), "numOpened"},
        {Record(good, "", "false"), "numOpened"},
        {Record(good, "1", "maybe"), "doubled"},
        {"<BoxTimerSaveData><timeNext>" + good + "</timeNext><numOpened>1</numOpened></BoxTimerSaveData>",
         "missing doubled"},
        {"<Other><timeNext>" + good + "</timeNext></Other>", "root element"},
        {"<BoxTimerSaveData><timeNext>" + good + "</timeNext><timeNext>" + good +
             "</timeNext><numOpened>1</numOpened><doubled>true</doubled></BoxTimerSaveData>",
         "twice"},
        {"<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY a \"aaaa\">]><BoxTimerSaveData/>", "document type"},
        {std::string("<BoxTimerSaveData>\0</BoxTimerSaveData>", 38), "zero byte"},
        {std::string(BoxTimerSaveData::kMaxTextBytes + 1, ' '), "longer than"},
    };
    for (const auto& [text, reason] : damaged) {
        std::string error;
        EXPECT_FALSE(BoxTimerSaveData::FromXml(text, error)) << text;
        // Checking the reason too catches a text refused for the wrong cause.
        EXPECT_NE(error.find(reason), std::string::npos) << "'" << error << "' for " << text;
    }
}

TEST(BoxContent, CoinsRunFromTheMinimumUpToButNotIncludingTheMaximum) {
    std::mt19937 random(5);
    BoxContent content{"", 0, 10, 20};
    std::map<int32_t, int> seen;
    for (int i = 0; i < 10000; ++i)
        ++seen[content.GetCoins(random)];
    // Ten values, 10 to 19; with 10000 draws about 1000 fall on each, so a missing end value would
    // be a real error and not chance.
    EXPECT_EQ(seen.begin()->first, 10);
    EXPECT_EQ(seen.rbegin()->first, 19);
    EXPECT_EQ(seen.size(), 10u);
    // An empty, a one-value and a reversed range all give the minimum.
    for (const BoxContent& odd :
         {BoxContent{"", 0, 10, 10}, BoxContent{"", 0, 10, 11}, BoxContent{"", 0, 30, 5}})
        EXPECT_EQ(odd.GetCoins(random), odd.coinsMin);
}

TEST(TimerBox, TheCounterShowsTheHoursOfTheDayMinutesAndSeconds) {
    // Hours are the part within a day, so 25 hours show as 01, and fractions of a second are cut:
    // 61.9 s shows as 00:01:01.
    const std::vector<std::pair<engine::TimeSpan, std::string>> table = {
        {engine::TimeSpan::Zero(), "00:00:00"},
        {engine::TimeSpan::FromParts(0, 3, 59, 59), "03:59:59"},
        {engine::TimeSpan::FromHours(25), "01:00:00"},
        {engine::TimeSpan::FromSeconds(61.9), "00:01:01"},
    };
    for (const auto& [left, text] : table)
        EXPECT_EQ(TimerBox::FormatLeft(left), text);
}

class TimerBoxTest : public economytest::EconomyFixture {
protected:
    BoxTimer* timer = nullptr;
    TimerBox* box = nullptr;
    std::shared_ptr<RecordingAdManager> ads;
    // Lives in the fixture, not the world, so a second StartBox goes on at the same moment.
    engine::DateTime clock = At(12);

    // Serves as first start and as restart: the new world reads whatever record the store kept.
    // The clock and settings are set before the timer becomes active.
    void StartBox(std::vector<BoxContent> contents = {{"", 0, 10, 20}}) {
        Start();
        world->wallClock().SetVirtual(clock);
        ads = InstallFake<IAdManager, RecordingAdManager>(*world);
        InstallFake<IOnlineTester, Online>(*world);
        engine::GameObject& root = world->CreateObject("TimerBox");
        root.SetActive(false);
        timer = &root.AddComponent<BoxTimer>();
        timer->contents = std::move(contents);
        timer->secondsToOpen = 3600;
        timer->randomSeed = 11;
        engine::GameObject& boxObject = world->CreateObject("Box", &root.transform());
        box = &boxObject.AddComponent<TimerBox>();
        root.SetActive(true);
        world->RunFrame(0.02f, 0.02f);
    }
    // The wall clock jumps by the given seconds while the frame lasts 0.02 s, so the wait follows
    // the wall clock and not frame time.
    void Advance(double seconds) {
        clock = clock.AddSeconds(seconds);
        world->wallClock().SetVirtual(clock);
        world->RunFrame(0.02f, 0.02f);
    }
};

TEST_F(TimerBoxTest, ContentsAreDrawnByTheirBonusPlusOne) {
    // Each range holds one value, so the coins drawn tell which content was picked. Weights are 0
    // + 1 = 1 and 2 + 1 = 3, giving about 10000 and 30000 of the 40000 draws, a ratio of 3.
    StartBox({{"rare", 0, 1, 2}, {"common", 2, 2, 3}});
    std::map<int32_t, int> seen;
    for (int i = 0; i < 40000; ++i)
        ++seen[timer->DrawCoins()];
    EXPECT_NEAR(seen[2] / static_cast<double>(seen[1]), 3.0, 0.15);
}

TEST_F(TimerBoxTest, AFreshBoxIsReadyAndOneOpeningPaysOnce) {
    StartBox();
    EXPECT_TRUE(BoxTimer::IsReady());
    EXPECT_TRUE(box->ready);
    // Without an animation the box opens and closes at once; it pays one content.
    timer->OnClick();
    EXPECT_GE(timer->lastCoins, 10);
    EXPECT_FALSE(BoxTimer::IsReady());
    EXPECT_EQ(timer->savedata->numOpened, 1);
    EXPECT_EQ(timer->TimeLeft(), engine::TimeSpan::FromHours(1));
    // Opening (an animation running): further taps pay nothing.
    Advance(3600);
    // The wait is exactly used up here, which already counts as ready.
    ASSERT_TRUE(BoxTimer::IsReady());
    timer->opening = true;
    // Cleared so that a payout by the next tap would show.
    timer->lastCoins = 0;
    timer->OnClick();
    EXPECT_EQ(timer->lastCoins, 0);
    EXPECT_EQ(timer->savedata->numOpened, 1);
}

TEST_F(TimerBoxTest, CoinsPaidBeforeTheBoxClosedAgainAreNotPaidAgainAfterARestart) {
    StartBox();
    timer->opening = true; // the opening animation runs
    // Pays and stores the next opening time at once, without waiting for the box to close.
    timer->OnOpened();
    EXPECT_GE(timer->lastCoins, 10);
    kv->Flush();
    StartBox(); // the scene went away before the closing animation ended
    EXPECT_FALSE(BoxTimer::IsReady());
    EXPECT_EQ(timer->TimeLeft(), engine::TimeSpan::FromHours(1));
}

TEST_F(TimerBoxTest, AVideoSkipsTheWaitOnceUntilTheBoxIsOpenedAfterAFullWait) {
    StartBox();
    timer->OnClick(); // the free first opening
    Advance(60);
    world->RunFrame(0.02f, 0.02f);
    EXPECT_TRUE(box->skippable);
    // Skipped early: no reward, the offer stands.
    timer->OnRequest(true);
    ads->Answer(RewardedVideoAnswer::skipped);
    EXPECT_FALSE(timer->videoActive);
    EXPECT_EQ(timer->savedata->numOpened, 1);
    timer->OnRequest(true);
    ads->Answer(RewardedVideoAnswer::finished);
    // A finished video counts as an opening and marks the skip as spent.
    EXPECT_EQ(timer->savedata->numOpened, 2);
    EXPECT_TRUE(timer->savedata->doubled);
    Advance(60);
    EXPECT_FALSE(box->skippable);
    EXPECT_FALSE(timer->Skippable());
    // The wait survives a restart, and so does the spent skip.
    kv->Flush();
    StartBox();
    EXPECT_FALSE(BoxTimer::IsReady());
    // The video opening came 60 s ago and started a new hour, so 59 minutes are left; counted from
    // the first opening it would be 58.
    EXPECT_EQ(timer->TimeLeft(), engine::TimeSpan::FromMinutes(59));
    EXPECT_FALSE(timer->Skippable());
    Advance(59 * 60);
    EXPECT_TRUE(BoxTimer::IsReady());
    timer->OnClick(); // a normal opening clears the mark
    EXPECT_FALSE(timer->savedata->doubled);
    Advance(60);
    EXPECT_TRUE(timer->Skippable());
}

TEST_F(TimerBoxTest, ADamagedStoredRecordGivesANewReadyBoxAndAClockPutBackWaitsOneWaitAtMost) {
    // The record is cut off, so it is refused as a whole: the 3 in it is not kept.
    kv->SetString("boxtimer", "<BoxTimerSaveData><numOpened>3</numOpened>");
    StartBox();
    EXPECT_TRUE(BoxTimer::IsReady());
    EXPECT_EQ(timer->savedata->numOpened, 0);
    timer->OnClick();
    kv->Flush();
    clock = clock.AddDays(-3);
    StartBox();
    EXPECT_FALSE(BoxTimer::IsReady());
    // With the clock three days back the stored time lies 73 hours ahead; the wait is limited to
    // one full hour.
    EXPECT_EQ(timer->TimeLeft(), engine::TimeSpan::FromHours(1));
}

} // namespace
