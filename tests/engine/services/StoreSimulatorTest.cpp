// The desktop store simulator: every answer on a later frame, each kind of answer, receipts that
// outlive the game's own save, and its settings file.
#include "engine/services/simulator/StoreSimulator.h"
#include "engine/core/World.h"

#include "tests/engine/storage/TempFolder.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Each callback becomes one line of text, appended in the order it arrives, so a test can compare
// a whole conversation, order included, with a single vector. Words such as PaymentDeclined in
// those lines come from ToString.
struct Recorder : PurchaseListener {
    std::vector<std::string> calls;
    std::vector<Product> products;
    // ProcessPurchase hands this back to the simulator. Complete closes the purchase; a test that
    // wants it left open sets Pending before buying.
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;

    void OnInitialized(const std::vector<Product>& p) override {
        products = p;
        calls.push_back("initialized");
    }
    void OnInitializeFailed(InitializationFailureReason r) override {
        calls.push_back("init-failed " + ToString(r));
    }
    PurchaseProcessingResult ProcessPurchase(const Product& p) override {
        // The suffix needs both the flag and a non-empty text. A product with hasReceipt set but
        // an empty receipt is recorded as plain "process gold", which fails the comparisons below.
        calls.push_back("process " + p.id() + (p.hasReceipt && !p.receipt.empty() ? " with receipt" : ""));
        return answer;
    }
    void OnPurchaseFailed(const Product& p, PurchaseFailureReason r) override {
        calls.push_back("failed " + p.id() + " " + ToString(r));
    }
    void OnPurchaseDeferred(const Product& p) override { calls.push_back("deferred " + p.id()); }
    void OnTransactionsRestored(bool ok) override { calls.push_back(ok ? "restored" : "restore-failed"); }
};

// The order matters: tests read the initialized products by position, 0 for gold and 1 for castle.
// Gold can be bought repeatedly, castle once, and castle alone has its own id for a particular
// store.
std::vector<ProductDefinition> Products() {
    return {{"gold", ProductType::Consumable, {}},
            {"castle", ProductType::NonConsumable, {{"GooglePlay", "sku.castle"}}}};
}

class StoreSimulatorTest : public testing::Test {
protected:
    // Calling this twice in one test stands for two runs of the game: both simulators get the same
    // world and the same receipts path, so what the second one knows of the first comes from the
    // file.
    std::unique_ptr<StoreSimulator> Make(StoreSimulatorSettings s = {}) {
        return std::make_unique<StoreSimulator>(world, receipts(), std::move(s));
    }
    // Time passes for the simulator only through these frames, so a test decides exactly when an
    // answer may arrive.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.RunFrame(0.02f);
    }
    // The file lies in the fixture's own temporary folder. A fixture object is built anew for each
    // test, so receipts never carry over from one test to the next.
    std::filesystem::path receipts() const { return m_dir.path() / StoreSimulator::kReceiptsFileName; }

    // Simulators are locals of the test bodies, so they are destroyed before this world and the
    // listener they were given.
    World world;
    Recorder listener;

private:
    engine::testing_support::TempFolder m_dir;
};

TEST_F(StoreSimulatorTest, AnswersArriveOnALaterFrame) {
    auto sim = Make();
    sim->Initialize(listener, Products());
    // No frame has run yet, so a callback made from inside Initialize would show up here.
    EXPECT_TRUE(listener.calls.empty());
    Frames(1);
    ASSERT_EQ(listener.calls, std::vector<std::string>{"initialized"});
    ASSERT_EQ(listener.products.size(), 2u);
    // Neither the definitions nor the default settings passed here name a price, so this is the
    // simulator's own default.
    EXPECT_EQ(listener.products[0].localizedPriceString, "1.99 EUR");
    EXPECT_EQ(listener.products[1].definition.StoreId(PurchaseService::kGooglePlay), "sku.castle");
    sim->InitiatePurchase("gold");
    // The count is still 1, the "initialized" entry: buying, too, must not call back before the
    // next frame.
    EXPECT_EQ(listener.calls.size(), 1u);
    Frames(1);
    EXPECT_EQ(listener.calls.back(), "process gold with receipt");
}

TEST_F(StoreSimulatorTest, EachAnswer) {
    struct Case {
        SimulatedAnswer answer;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {SimulatedAnswer::Approve, {"process castle with receipt"}},
        {SimulatedAnswer::Refuse, {"failed castle PaymentDeclined"}},
        {SimulatedAnswer::Unavailable, {"failed castle PurchasingUnavailable"}},
        {SimulatedAnswer::Defer, {"deferred castle", "process castle with receipt"}},
    };
    for (const auto& c : cases) {
        // All cases buy the non-consumable castle. With the receipt of the Approve case still on
        // disk, the later cases would start out owning it and would be refused as duplicates.
        std::filesystem::remove(receipts());
        Recorder rec;
        auto sim = Make();
        sim->Initialize(rec, Products());
        Frames(1);
        // Drops "initialized", so that the list compared below holds just the answers to the
        // purchase.
        rec.calls.clear();
        // The reason is passed in all cases but shows only for Refuse; Unavailable reports
        // PurchasingUnavailable whatever is given here.
        sim->SetNextAnswer(c.answer, PurchaseFailureReason::PaymentDeclined);
        sim->InitiatePurchase("castle");
        Frames(2);
        if (c.answer == SimulatedAnswer::Defer) {
            // Two frames did not settle the purchase: it stays counted as deferred until
            // ApproveDeferred, and the frames after that bring the "process" call.
            EXPECT_EQ(sim->deferredCount(), 1u);
            sim->ApproveDeferred();
            Frames(2);
        }
        EXPECT_EQ(rec.calls, c.heard) << ToString(c.answer);
        // Defer counts as owned because the branch above has approved it by now.
        EXPECT_EQ(sim->Owns("castle"),
                  c.answer == SimulatedAnswer::Approve || c.answer == SimulatedAnswer::Defer);
    }
}

TEST_F(StoreSimulatorTest, OwnedProductsComeBackInALaterRun) {
    {
        auto sim = Make();
        sim->Initialize(listener, Products());
        Frames(1);
        sim->InitiatePurchase("castle");
        Frames(1);
        sim->InitiatePurchase("gold");
        Frames(1);
        sim->RemoveListener(listener);
    }
    // A new recorder, so that calls from the first run cannot satisfy the checks on the second.
    Recorder later;
    auto sim = Make();
    sim->Initialize(later, Products());
    Frames(1);
    ASSERT_EQ(later.products.size(), 2u);
    // The first run's listener answered Complete for gold, which uses the consumable up; castle
    // went through the same steps and keeps its receipt.
    EXPECT_FALSE(later.products[0].hasReceipt) << "a used-up consumable is gone";
    EXPECT_TRUE(later.products[1].hasReceipt);
    sim->InitiatePurchase("castle");
    Frames(1);
    EXPECT_EQ(later.calls.back(), "failed castle DuplicateTransaction");
    sim->RestoreTransactions();
    Frames(1);
    // Compares the last two entries: the owned castle is delivered again first and "restored"
    // closes the sequence. Gold, being used up, does not appear between them.
    EXPECT_EQ(std::vector<std::string>(later.calls.end() - 2, later.calls.end()),
              (std::vector<std::string>{"process castle with receipt", "restored"}));
}

TEST_F(StoreSimulatorTest, UnconfirmedPurchaseIsDeliveredAgain) {
    {
        auto sim = Make();
        // Pending must be set before the purchase, since ProcessPurchase returns it when the
        // answer arrives. The simulator then goes away with gold unconfirmed.
        listener.answer = PurchaseProcessingResult::Pending;
        sim->Initialize(listener, Products());
        Frames(1);
        sim->InitiatePurchase("gold");
        Frames(1);
    }
    Recorder later;
    auto sim = Make();
    sim->Initialize(later, Products());
    Frames(1);
    // Nothing was bought in this run. The open purchase comes back by itself, after "initialized"
    // and within the same frame.
    EXPECT_EQ(later.calls, (std::vector<std::string>{"initialized", "process gold with receipt"}));
}

TEST_F(StoreSimulatorTest, DamagedReceiptsAreKeptAside) {
    // Written before Make because the receipts are read on construction: the copy is already there
    // in the next check, before Initialize.
    std::ofstream(receipts()) << "{ not json";
    auto sim = Make();
    EXPECT_TRUE(std::filesystem::exists(receipts().string() + ".damaged"));
    sim->Initialize(listener, Products());
    Frames(1);
    EXPECT_FALSE(listener.products[1].hasReceipt);

    // Damaged again on a later start: the copy kept the first time is not replaced.
    sim.reset();
    std::ofstream(receipts()) << "{ second";
    sim = Make();
    // Reads a whole file as text. A file that does not exist gives an empty string, so a missing
    // copy fails the comparisons below.
    const auto text = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(text(receipts().string() + ".damaged"), "{ not json");
    EXPECT_EQ(text(receipts().string() + ".damaged-2"), "{ second");
}

TEST_F(StoreSimulatorTest, ListenerRemovedHearsNothingMore) {
    auto sim = Make();
    sim->Initialize(listener, Products());
    Frames(1);
    sim->InitiatePurchase("gold");
    // The purchase is still waiting for its frame here. Its answer would have come in the first of
    // the three frames that follow.
    sim->RemoveListener(listener);
    Frames(3);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"initialized"});
}

TEST(StoreSimulatorSettingsTest, ParsesAndReportsProblems) {
    std::vector<std::string> problems;
    const auto s = StoreSimulatorSettings::Parse(R"({"answer": "defer", "initialize": "AppNotKnown",
        "deferredApprovalFrames": 5, "products": {"castle": {"title": "Castle", "price": "4.49", "currency": "USD"}},
        "colour": 1, "answerDelayFrames": 0})",
                                                 problems);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->answer, SimulatedAnswer::Defer);
    EXPECT_EQ(s->initializeFailure, InitializationFailureReason::AppNotKnown);
    EXPECT_EQ(s->deferredApprovalFrames, 5);
    EXPECT_EQ(s->answerDelayFrames, 1) << "a bad value keeps its default";
    // The price is compared as a Decimal parsed from the same text, so no binary rounding of 4.49
    // comes into it.
    EXPECT_EQ(s->products.at("castle").price, Decimal::Parse("4.49"));
    // The two problems are the unknown key "colour" and the delay of 0. This check has to come
    // before the next calls, which are given the same list.
    EXPECT_EQ(problems.size(), 2u);
    // Valid JSON is not enough: the top level must be an object. The line after it covers text
    // that is not JSON at all.
    EXPECT_FALSE(StoreSimulatorSettings::Parse("[1, 2]", problems));
    EXPECT_FALSE(StoreSimulatorSettings::Parse("{", problems));
}

TEST_F(StoreSimulatorTest, InitialisationFailureFromSettings) {
    StoreSimulatorSettings s;
    s.initializeFailure = InitializationFailureReason::PurchasingUnavailable;
    auto sim = Make(s);
    sim->Initialize(listener, Products());
    Frames(1);
    EXPECT_EQ(listener.calls, std::vector<std::string>{"init-failed PurchasingUnavailable"});
    sim->InitiatePurchase("gold");
    Frames(1);
    // A purchase after a failed start still gets an answer a frame later instead of leaving the
    // game waiting.
    EXPECT_EQ(listener.calls.back(), "failed gold PurchasingUnavailable");
}

} // namespace
