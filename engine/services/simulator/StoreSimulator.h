#pragma once
// StoreSimulator: the desktop's purchase service. It plays the app store locally: products get
// prices and texts from its settings, every purchase is answered by the answer set for it
// (approve, refuse with a reason, defer for a parent's approval that comes later, or purchasing
// unavailable), and its receipts live in a file of the player's folder, written atomically, so a
// non-consumable bought once comes back as owned even after the game's own save is wiped.
// Every answer arrives through World::Post on a later frame, never inside the request.
// Created by the app (or a test) and provided as the world's PurchaseService; lives as long as
// the world. The receipts file holds receipts: its content is never logged.
#include "engine/services/PurchaseService.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

enum class SimulatedAnswer { Approve, Refuse, Defer, Unavailable };

constexpr auto EnumNameTable(SimulatedAnswer) {
    using enum SimulatedAnswer;
    return EnumTable<SimulatedAnswer>(
        {{Approve, "approve"}, {Refuse, "refuse"}, {Defer, "defer"}, {Unavailable, "unavailable"}});
}

struct StoreSimulatorSettings {
    struct ProductInfo {
        std::string title;
        std::string description;
        std::optional<Decimal> price;
        std::string currency;
    };

    // The answer for purchases that no one-shot answer was set for.
    SimulatedAnswer answer = SimulatedAnswer::Approve;
    PurchaseFailureReason refuseReason = PurchaseFailureReason::UserCancelled;
    // Set: initialisation fails with this reason.
    std::optional<InitializationFailureReason> initializeFailure;
    // Frames between a request and its answer (at least 1).
    int answerDelayFrames = 1;
    // Frames after which a deferred purchase is approved by itself; 0 = only when told.
    int deferredApprovalFrames = 0;
    Decimal defaultPrice = Decimal::FromUnits(1'990'000);
    std::string defaultCurrency = "EUR";
    std::map<std::string, ProductInfo, std::less<>> products;

    // JSON text (see docs/store_simulator.md). Unknown or mistyped entries are reported in
    // `problems` and keep their defaults; a text that is not a JSON object gives none.
    static std::optional<StoreSimulatorSettings> Parse(std::string_view json,
                                                       std::vector<std::string>& problems);
    // The file's settings, or the defaults when it is missing (silently) or broken (logged).
    static StoreSimulatorSettings LoadOrDefault(const std::filesystem::path& file);
};

class StoreSimulator : public PurchaseService {
public:
    static constexpr std::string_view kReceiptsFileName = "store_simulator_receipts.json";
    static constexpr std::string_view kSettingsFileName = "store_simulator.json";
    static constexpr size_t kMaxReceiptsBytes = size_t{1} << 20;

    // `receiptsFile` empty: receipts are kept in memory only.
    StoreSimulator(World& world, std::filesystem::path receiptsFile, StoreSimulatorSettings settings = {});
    ~StoreSimulator() override;

    void Initialize(PurchaseListener& listener, std::vector<ProductDefinition> products) override;
    void RemoveListener(const PurchaseListener& listener) override;
    void InitiatePurchase(std::string_view productId) override;
    void RestoreTransactions() override;
    bool initialized() const override { return m_initialized; }
    const std::vector<Product>& products() const override { return m_products; }

    // The answer for the next purchase only (scenarios, tests); later ones use the settings.
    void SetNextAnswer(SimulatedAnswer answer,
                       PurchaseFailureReason reason = PurchaseFailureReason::UserCancelled);
    // The answer for every purchase without a one-shot answer.
    void SetDefaultAnswer(SimulatedAnswer answer,
                          PurchaseFailureReason reason = PurchaseFailureReason::UserCancelled);
    void SetInitializeFailure(std::optional<InitializationFailureReason> reason);
    // A parent approves every waiting purchase; each is delivered on a later frame.
    void ApproveDeferred();
    size_t deferredCount() const;
    // A non-consumable of this id is owned by the simulated account.
    bool Owns(std::string_view productId) const;
    const StoreSimulatorSettings& settings() const { return m_settings; }

private:
    enum class TxState { Pending, Deferred, Owned };
    struct Transaction {
        std::string productId;
        std::string transactionId;
        std::string receipt;
        TxState state = TxState::Pending;
    };

    void LoadReceipts();
    void SaveReceipts();
    void PostAnswer(std::function<void()> fn, int frames);
    Product MakeProduct(const ProductDefinition& def) const;
    Product* ProductById(std::string_view id);
    Transaction* TxById(std::string_view transactionId);
    Transaction& NewTransaction(std::string_view productId, TxState state);
    void Deliver(std::string transactionId);
    void Fail(std::string productId, PurchaseFailureReason reason);
    std::string NewReceipt();

    World& m_world;
    std::filesystem::path m_receiptsFile;
    StoreSimulatorSettings m_settings;
    std::optional<std::pair<SimulatedAnswer, PurchaseFailureReason>> m_nextAnswer;
    PurchaseListener* m_listener = nullptr;
    uint64_t m_listenerGeneration = 0;
    std::vector<ProductDefinition> m_definitions;
    std::vector<Product> m_products;
    std::vector<Transaction> m_transactions;
    uint64_t m_nextTransaction = 1;
    bool m_initialized = false;
    bool m_initFailed = false;
    bool m_purchaseInFlight = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace engine
