/*
 * Acts as a local store whose purchases are transactions kept in a receipts file. A purchase is
 * recorded and saved first, then handed to the listener on a later frame by Deliver; when the
 * listener answers Complete, a consumable's record is erased and another product's becomes owned.
 * Anything not completed stays pending and is handed over again after the next Initialize. Answers
 * go through PostAnswer, which drops those meant for an earlier registration. InitiatePurchase
 * needs a successful initialization first, since that is what builds the product list.
 */
#include "engine/services/simulator/StoreSimulator.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerFolder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <random>

namespace engine {

namespace {

using Json = nlohmann::json;

// FILE.damaged, or FILE.damaged-2, -3, ... when earlier starts already kept copies there.
std::filesystem::path FreeAsideName(const std::filesystem::path& file) {
    // With FILE.damaged and FILE.damaged-2 already present, the loop tries both and returns
    // FILE.damaged-3. An error from exists counts as a free name and ends the search.
    const std::string base = file.string() + ".damaged";
    std::filesystem::path aside = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(aside, ec) && n <= 1000; ++n)
        aside = base + "-" + std::to_string(n);
    return aside;
}

// Indexed by the value of TxState, both when saving and when loading, so the order must match the
// enum. The words are stored in receipts files: renaming one makes a file that holds the old word
// count as damaged.
constexpr auto TxStateNames = std::array<std::string_view, 3>{"pending", "deferred", "owned"};

// Quoted prices reach Decimal as text, while bare numbers pass through a double first. Negative
// amounts are not refused here; both callers check for them.
std::optional<Decimal> ReadPrice(const Json& j) {
    if (j.is_string()) return Decimal::Parse(j.get<std::string>());
    if (j.is_number()) return Decimal::FromDouble(j.get<double>());
    return std::nullopt;
}

// A missing key falls back silently, while a value of the wrong type falls back and is reported.
std::string ReadText(const Json& obj, const char* key, std::vector<std::string>& problems,
                     std::string fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    if (!it->is_string()) {
        problems.push_back(std::string("'") + key + "' must be a text");
        return fallback;
    }
    return it->get<std::string>();
}

int ReadFrames(const Json& obj, const char* key, std::vector<std::string>& problems, int fallback,
               int minimum) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    // Fractions are refused even when whole, such as 2.0. The comparison is done at 64 bits, and
    // the upper limit keeps the cast to int below in range.
    if (!it->is_number_integer() || it->get<int64_t>() < minimum || it->get<int64_t>() > 1'000'000) {
        problems.push_back(std::string("'") + key + "' must be a whole number from " +
                           std::to_string(minimum));
        return fallback;
    }
    return static_cast<int>(it->get<int64_t>());
}

} // namespace

std::optional<StoreSimulatorSettings> StoreSimulatorSettings::Parse(std::string_view text,
                                                                    std::vector<std::string>& problems) {
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;

    StoreSimulatorSettings s;
    static const std::array<std::string_view, 8> kKnown = {
        "answer",       "refuseReason",    "initialize", "answerDelayFrames", "deferredApprovalFrames",
        "defaultPrice", "defaultCurrency", "products"};
    for (const auto& [key, value] : root.items())
        if (std::find(kKnown.begin(), kKnown.end(), key) == kKnown.end())
            problems.push_back("unknown entry '" + key + "'");

    // The fallback goes through ParseEnum like any written value, so it must remain a name the
    // enum knows; otherwise every file without this entry would get a problem report.
    const std::string answer = ReadText(root, "answer", problems, "approve");
    if (auto a = ParseEnum<SimulatedAnswer>(answer))
        s.answer = *a;
    else
        problems.push_back("unknown answer '" + answer + "'");

    const std::string reason = ReadText(root, "refuseReason", problems, "UserCancelled");
    if (auto r = ParseEnum<PurchaseFailureReason>(reason))
        s.refuseReason = *r;
    else
        problems.push_back("unknown refuse reason '" + reason + "'");

    const std::string init = ReadText(root, "initialize", problems, "ok");
    // "ok" is not looked up in the enum: it stands for leaving initializeFailure empty. An unknown
    // word is reported and also leaves it empty, so initialization is not made to fail by a typing
    // error.
    if (init != "ok") {
        if (auto r = ParseEnum<InitializationFailureReason>(init))
            s.initializeFailure = *r;
        else
            problems.push_back("unknown initialize answer '" + init + "'");
    }

    s.answerDelayFrames = ReadFrames(root, "answerDelayFrames", problems, 1, 1);
    // Zero is allowed here, unlike the answer delay, and means that deferred purchases are not
    // approved by a timer.
    s.deferredApprovalFrames = ReadFrames(root, "deferredApprovalFrames", problems, 0, 0);
    if (auto it = root.find("defaultPrice"); it != root.end()) {
        if (auto p = ReadPrice(*it); p && *p >= Decimal(0))
            s.defaultPrice = *p;
        else
            problems.push_back("'defaultPrice' must be a price such as \"1.99\"");
    }
    s.defaultCurrency = ReadText(root, "defaultCurrency", problems, s.defaultCurrency);

    if (auto it = root.find("products"); it != root.end()) {
        if (!it->is_object()) {
            problems.push_back("'products' must be an object of product ids");
        } else {
            for (const auto& [id, entry] : it->items()) {
                if (!entry.is_object()) {
                    problems.push_back("product '" + id + "' must be an object");
                    continue;
                }
                // Empty texts and an absent price mean "not given", and MakeProduct then puts in
                // its own defaults. An entry with a bad price is therefore kept, with its title
                // and currency, and sells at the default price.
                ProductInfo info;
                info.title = ReadText(entry, "title", problems, "");
                info.description = ReadText(entry, "description", problems, "");
                info.currency = ReadText(entry, "currency", problems, "");
                if (auto p = entry.find("price"); p != entry.end()) {
                    info.price = ReadPrice(*p);
                    if (!info.price || *info.price < Decimal(0)) {
                        info.price.reset();
                        problems.push_back("product '" + id + "': price must be a price such as \"1.99\"");
                    }
                }
                s.products[id] = std::move(info);
            }
        }
    }
    return s;
}

StoreSimulatorSettings StoreSimulatorSettings::LoadOrDefault(const std::filesystem::path& file) {
    // Only a missing file is silent: anything else in its place (a folder, say) is logged by the read.
    std::error_code missing;
    if (file.empty() || !std::filesystem::exists(file, missing)) return {};
    FileResult result;
    auto text = PlayerFolder::ReadAllText(file, size_t{1} << 20, &result);
    if (!text) {
        Log::Error("StoreSimulator: cannot read settings " + file.string() + " (" + result.message() +
                   "), using defaults");
        return {};
    }
    std::vector<std::string> problems;
    auto settings = Parse(*text, problems);
    if (!settings) {
        Log::Error("StoreSimulator: settings " + file.string() + " are not a JSON object, using defaults");
        return {};
    }
    for (const auto& p : problems)
        Log::Warning("StoreSimulator: settings " + file.string() + ": " + p);
    return *settings;
}

// Receipts are loaded before any listener registers, so the first Initialize can already mark
// owned products and hand over pending ones. With an empty receiptsFile, transactions live in
// memory for this session.
StoreSimulator::StoreSimulator(World& world, std::filesystem::path receiptsFile,
                               StoreSimulatorSettings settings)
    : m_world(world), m_receiptsFile(std::move(receiptsFile)), m_settings(std::move(settings)) {
    if (m_settings.answerDelayFrames < 1) m_settings.answerDelayFrames = 1;
    LoadReceipts();
}

StoreSimulator::~StoreSimulator() {
    *m_alive = false;
}

// The generation ties an answer to the registration it was made for. If it is posted at generation
// 1 and Initialize runs again before it is due, the counter is 2 and the answer is dropped, even
// when the listener is the same object.
void StoreSimulator::PostAnswer(std::function<void()> fn, int frames) {
    std::weak_ptr<bool> alive = m_alive;
    const uint64_t generation = m_listenerGeneration;
    m_world.Post(
        [this, alive, generation, fn = std::move(fn)] {
            // The alive flag has to be tested first, because the generation and listener checks
            // read members through this.
            auto a = alive.lock();
            if (!a || !*a || generation != m_listenerGeneration || !m_listener) return;
            fn();
        },
        std::max(1, frames));
}

void StoreSimulator::Initialize(PurchaseListener& listener, std::vector<ProductDefinition> products) {
    m_listener = &listener;
    ++m_listenerGeneration;
    m_definitions = std::move(products);
    m_initialized = false;
    m_initFailed = false;
    // The bumped generation drops a delivery still on its way, which would have cleared this flag.
    // Without the reset, every later purchase could be refused as already pending.
    m_purchaseInFlight = false;
    PostAnswer(
        [this] {
            // Read when the answer fires, so a failure set after Initialize but before that frame
            // still counts. A configured reason wins over the one for an empty product list.
            if (m_settings.initializeFailure || m_definitions.empty()) {
                m_initFailed = true;
                m_listener->OnInitializeFailed(
                    m_settings.initializeFailure.value_or(InitializationFailureReason::NoProductsAvailable));
                return;
            }
            m_products.clear();
            for (const auto& def : m_definitions)
                m_products.push_back(MakeProduct(def));
            // Set before the listener is called, so that it can start a purchase from inside
            // OnInitialized. It is given a copy of the products, which calls back into the
            // simulator cannot change under it.
            m_initialized = true;
            const std::vector<Product> snapshot = m_products;
            m_listener->OnInitialized(snapshot);
            // Purchases approved but never confirmed (the game stopped first) are handed over
            // again, as a real store does at every start.
            std::vector<std::string> pending;
            // Ids are gathered first because Deliver can erase transactions, and the listener can
            // add some, which would break a loop over the list itself.
            for (const auto& tx : m_transactions)
                if (tx.state == TxState::Pending) pending.push_back(tx.transactionId);
            for (auto& id : pending)
                Deliver(id);
            // One timer covers all deferred purchases, including those left from an earlier run.
            // With deferredApprovalFrames 60 and an answer delay of 1, they are approved 60 frames
            // from here and delivered one frame after that.
            if (m_settings.deferredApprovalFrames > 0 && deferredCount() > 0)
                PostAnswer([this] { ApproveDeferred(); }, m_settings.deferredApprovalFrames);
        },
        m_settings.answerDelayFrames);
}

void StoreSimulator::RemoveListener(const PurchaseListener& listener) {
    // A late call from a listener that has been replaced must not disconnect the new one.
    if (m_listener != &listener) return;
    m_listener = nullptr;
    ++m_listenerGeneration;
}

Product StoreSimulator::MakeProduct(const ProductDefinition& def) const {
    Product p;
    p.definition = def;
    p.localizedTitle = def.id;
    p.localizedPrice = m_settings.defaultPrice;
    p.isoCurrencyCode = m_settings.defaultCurrency;
    if (auto it = m_settings.products.find(def.id); it != m_settings.products.end()) {
        if (!it->second.title.empty()) p.localizedTitle = it->second.title;
        p.localizedDescription = it->second.description;
        if (it->second.price) p.localizedPrice = *it->second.price;
        if (!it->second.currency.empty()) p.isoCurrencyCode = it->second.currency;
    }
    // A price of 1.99 in USD reads "1.99 USD", whatever the player's locale.
    p.localizedPriceString = p.localizedPrice.ToFixed(2) + " " + p.isoCurrencyCode;
    p.availableToPurchase = true;
    if (def.type == ProductType::NonConsumable) {
        for (const auto& tx : m_transactions) {
            // A pending or deferred purchase does not count as a receipt here; the product gets
            // one when Deliver completes.
            if (tx.productId == def.id && tx.state == TxState::Owned) {
                p.hasReceipt = true;
                p.receipt = tx.receipt;
                p.transactionId = tx.transactionId;
                break;
            }
        }
    }
    return p;
}

// The pointer leads into m_products and is good until the list is rebuilt by the next
// initialization answer, so code that calls the listener works on a copy.
Product* StoreSimulator::ProductById(std::string_view id) {
    for (auto& p : m_products)
        if (p.definition.id == id) return &p;
    return nullptr;
}

// The pointer is good until a transaction is added or erased. Posted work therefore carries the
// transaction id and looks it up again.
StoreSimulator::Transaction* StoreSimulator::TxById(std::string_view transactionId) {
    for (auto& tx : m_transactions)
        if (tx.transactionId == transactionId) return &tx;
    return nullptr;
}

// Takes the next number, so a counter of 7 gives "sim-7" and leaves 8. Nothing is saved here:
// callers must call SaveReceipts, and should copy what they need from the reference before another
// transaction is added.
StoreSimulator::Transaction& StoreSimulator::NewTransaction(std::string_view productId, TxState state) {
    Transaction tx;
    tx.productId = std::string(productId);
    tx.transactionId = "sim-" + std::to_string(m_nextTransaction++);
    tx.receipt = NewReceipt();
    tx.state = state;
    m_transactions.push_back(std::move(tx));
    return m_transactions.back();
}

std::string StoreSimulator::NewReceipt() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    // The transaction counter is mixed into the seed, so seeds still differ between transactions
    // on a platform whose random_device repeats its values.
    std::mt19937_64 rng((uint64_t{device()} << 32) ^ device() ^ m_nextTransaction);
    std::string receipt = "SIMRECEIPT-";
    for (int i = 0; i < 32; ++i)
        receipt.push_back(kHex[rng() & 15u]);
    return receipt;
}

void StoreSimulator::Fail(std::string productId, PurchaseFailureReason reason) {
    PostAnswer(
        [this, productId = std::move(productId), reason] {
            // The product is looked up when the answer fires. An id that is not registered is
            // reported through an otherwise empty product, so the listener can still tell which
            // request failed.
            Product bare;
            const Product* known = ProductById(productId);
            if (!known) bare.definition.id = productId;
            const Product copy = known ? *known : bare;
            m_listener->OnPurchaseFailed(copy, reason);
        },
        m_settings.answerDelayFrames);
}

void StoreSimulator::InitiatePurchase(std::string_view productId) {
    const std::string id(productId);
    // These checks come before the scripted answer is taken, so a purchase refused here leaves it
    // for the next one. None of them touches m_purchaseInFlight, so a refused second purchase does
    // not release the first.
    if (!m_initialized) return Fail(id, PurchaseFailureReason::PurchasingUnavailable);
    const Product* product = ProductById(id);
    if (!product) return Fail(id, PurchaseFailureReason::ProductUnavailable);
    if (m_purchaseInFlight) return Fail(id, PurchaseFailureReason::ExistingPurchasePending);
    if (product->definition.type == ProductType::NonConsumable && Owns(id))
        return Fail(id, PurchaseFailureReason::DuplicateTransaction);

    auto [answer, reason] = m_nextAnswer.value_or(std::make_pair(m_settings.answer, m_settings.refuseReason));
    m_nextAnswer.reset();
    switch (answer) {
    case SimulatedAnswer::Approve: {
        // Saved before the delivery is posted, so a game that stops in between gets the purchase
        // at its next start. The id is copied because the returned reference may not outlive the
        // next change to the list.
        const std::string txId = NewTransaction(id, TxState::Pending).transactionId;
        SaveReceipts();
        m_purchaseInFlight = true;
        PostAnswer([this, txId] { Deliver(txId); }, m_settings.answerDelayFrames);
        break;
    }
    case SimulatedAnswer::Refuse:
        Fail(id, reason);
        break;
    // A deferred purchase does not set m_purchaseInFlight, so others can be made while it waits
    // for approval.
    case SimulatedAnswer::Defer: {
        const std::string txId = NewTransaction(id, TxState::Deferred).transactionId;
        SaveReceipts();
        PostAnswer(
            [this, id] {
                const Product* p = ProductById(id);
                if (!p) return;
                const Product copy = *p;
                m_listener->OnPurchaseDeferred(copy);
            },
            m_settings.answerDelayFrames);
        if (m_settings.deferredApprovalFrames > 0) {
            PostAnswer(
                [this, txId] {
                    Transaction* tx = TxById(txId);
                    // ApproveDeferred may have approved this purchase already; without the state
                    // check it would be delivered a second time.
                    if (!tx || tx->state != TxState::Deferred) return;
                    tx->state = TxState::Pending;
                    SaveReceipts();
                    Deliver(txId);
                },
                m_settings.answerDelayFrames + m_settings.deferredApprovalFrames);
        }
        break;
    }
    case SimulatedAnswer::Unavailable:
        Fail(id, PurchaseFailureReason::PurchasingUnavailable);
        break;
    }
}

// Takes the id by value, since the transaction that holds the original text may be erased before
// the end. An id that is gone or no longer pending is ignored, which makes a repeated delivery
// after completion harmless.
void StoreSimulator::Deliver(std::string transactionId) {
    Transaction* tx = TxById(transactionId);
    if (!tx || tx->state != TxState::Pending || !m_listener) return;
    // Cleared before the listener is called, so it can start the next purchase from inside
    // ProcessPurchase.
    m_purchaseInFlight = false;
    const Product* known = ProductById(tx->productId);
    if (!known) return; // a product no longer registered stays open for a later start
    Product product = *known;
    product.hasReceipt = true;
    product.receipt = tx->receipt;
    product.transactionId = tx->transactionId;
    const bool consumable = product.definition.type == ProductType::Consumable;

    const PurchaseProcessingResult result = m_listener->ProcessPurchase(product);
    // The transaction stays pending, in memory and in the file, and is offered again after the
    // next Initialize.
    if (result != PurchaseProcessingResult::Complete) return;

    tx = TxById(transactionId); // the listener may have started other transactions
    if (!tx) return;
    if (consumable) {
        // Subtracting the start of the storage turns the pointer into an index for erase. With the
        // record gone, a consumable can be bought again, whereas an owned non-consumable is
        // refused through Owns.
        m_transactions.erase(m_transactions.begin() + (tx - m_transactions.data()));
    } else {
        tx->state = TxState::Owned;
        if (Product* p = ProductById(product.id())) {
            p->hasReceipt = true;
            p->receipt = product.receipt;
            p->transactionId = product.transactionId;
        }
    }
    // Saved after the listener has accepted. If the game stops before this, the file still says
    // pending and the purchase is handed over once more rather than lost.
    SaveReceipts();
}

void StoreSimulator::RestoreTransactions() {
    PostAnswer(
        [this] {
            if (!m_initialized) {
                m_listener->OnTransactionsRestored(false);
                return;
            }
            // Copies are collected before any call, because ProcessPurchase may lead to changes in
            // the transactions. Owned items whose product is not registered now are left out.
            std::vector<Product> owned;
            for (const auto& tx : m_transactions) {
                if (tx.state != TxState::Owned) continue;
                if (const Product* p = ProductById(tx.productId)) {
                    Product copy = *p;
                    copy.hasReceipt = true;
                    copy.receipt = tx.receipt;
                    copy.transactionId = tx.transactionId;
                    owned.push_back(std::move(copy));
                }
            }
            for (const auto& p : owned) {
                // The listener may remove itself while handling an item, so it is checked before
                // each call. Its result is ignored because these transactions are owned already.
                if (!m_listener) return;
                m_listener->ProcessPurchase(p);
            }
            if (m_listener) m_listener->OnTransactionsRestored(true);
        },
        m_settings.answerDelayFrames);
}

// Holds for one purchase that gets past the checks in InitiatePurchase, and a second call before
// then replaces it. The reason matters for a refusal alone.
void StoreSimulator::SetNextAnswer(SimulatedAnswer answer, PurchaseFailureReason reason) {
    m_nextAnswer = std::make_pair(answer, reason);
}

// Changes the standing answer in memory; the settings file is not rewritten.
void StoreSimulator::SetDefaultAnswer(SimulatedAnswer answer, PurchaseFailureReason reason) {
    m_settings.answer = answer;
    m_settings.refuseReason = reason;
}

void StoreSimulator::SetInitializeFailure(std::optional<InitializationFailureReason> reason) {
    m_settings.initializeFailure = reason;
}

// The new state is saved before the deliveries are posted. If the listener leaves before they are
// due, the purchases are still pending and the next Initialize hands them over.
void StoreSimulator::ApproveDeferred() {
    std::vector<std::string> approved;
    for (auto& tx : m_transactions) {
        if (tx.state != TxState::Deferred) continue;
        tx.state = TxState::Pending;
        approved.push_back(tx.transactionId);
    }
    if (approved.empty()) return;
    SaveReceipts();
    for (auto& id : approved)
        PostAnswer([this, id] { Deliver(id); }, m_settings.answerDelayFrames);
}

size_t StoreSimulator::deferredCount() const {
    return static_cast<size_t>(
        std::count_if(m_transactions.begin(), m_transactions.end(),
                      [](const Transaction& t) { return t.state == TxState::Deferred; }));
}

// Pending and deferred purchases do not count, so the duplicate check in InitiatePurchase starts
// to apply once a purchase is completed.
bool StoreSimulator::Owns(std::string_view productId) const {
    return std::any_of(m_transactions.begin(), m_transactions.end(), [&](const Transaction& t) {
        return t.productId == productId && t.state == TxState::Owned;
    });
}

void StoreSimulator::LoadReceipts() {
    std::error_code missing;
    if (m_receiptsFile.empty() || !std::filesystem::exists(m_receiptsFile, missing)) return;
    FileResult result;
    auto text = PlayerFolder::ReadAllText(m_receiptsFile, kMaxReceiptsBytes, &result);
    Json root;
    if (text) root = Json::parse(*text, nullptr, false);
    bool ok = text && !root.is_discarded() && root.is_object() && root.contains("transactions") &&
              root["transactions"].is_array();
    // Filled on the side and taken over after every entry has passed, so one bad entry rejects the
    // whole file instead of leaving a partial list.
    std::vector<Transaction> loaded;
    uint64_t next = 1;
    if (ok) {
        // A missing or negative counter leaves 1, and a stored 0 is raised to 1. The ids found in
        // the file can raise it further below.
        if (auto it = root.find("nextTransaction"); it != root.end() && it->is_number_unsigned())
            next = std::max<uint64_t>(1, it->get<uint64_t>());
        for (const auto& e : root["transactions"]) {
            if (!e.is_object() || !e.contains("product") || !e["product"].is_string() ||
                !e.contains("transaction") || !e["transaction"].is_string() || !e.contains("receipt") ||
                !e["receipt"].is_string() || !e.contains("state") || !e["state"].is_string()) {
                ok = false;
                break;
            }
            Transaction tx;
            tx.productId = e["product"].get<std::string>();
            tx.transactionId = e["transaction"].get<std::string>();
            tx.receipt = e["receipt"].get<std::string>();
            const std::string state = e["state"].get<std::string>();
            auto s = std::find(TxStateNames.begin(), TxStateNames.end(), state);
            if (s == TxStateNames.end()) {
                ok = false;
                break;
            }
            tx.state = static_cast<TxState>(s - TxStateNames.begin());
            loaded.push_back(std::move(tx));
        }
    }
    if (!ok) {
        // Keep the damaged file for a look later instead of overwriting it with an empty list,
        // and never in place of a copy an earlier start kept aside.
        const std::string what =
            m_receiptsFile.string() + (text ? " is damaged" : " cannot be read (" + result.message() + ")");
        std::error_code ec;
        const std::filesystem::path aside = FreeAsideName(m_receiptsFile);
        std::filesystem::rename(m_receiptsFile, aside, ec);
        if (ec) {
            Log::Error("StoreSimulator: receipts file " + what + " and cannot be moved aside (" +
                       ec.message() +
                       "); starting without receipts, and this session's receipts are not written over it");
            // An empty path makes SaveReceipts return at once, which is what keeps the unreadable
            // file as it is.
            m_receiptsFile.clear();
            return;
        }
        Log::Error("StoreSimulator: receipts file " + what + "; kept aside as " + aside.filename().string() +
                   ", starting without receipts");
        return;
    }
    m_transactions = std::move(loaded);
    m_nextTransaction = next;
    for (const auto& tx : m_transactions) {
        // Transaction ids we made are "sim-N"; never hand out one that is already taken.
        if (tx.transactionId.rfind("sim-", 0) == 0) {
            const std::string digits = tx.transactionId.substr(4);
            uint64_t n = 0;
            // At most 18 digits are accepted, so n stays within 64 bits. With the counter at 5,
            // "sim-12" moves it to 13, while an id such as "sim-x" leaves it alone.
            bool digitsOnly = !digits.empty() && digits.size() < 19;
            for (char c : digits) {
                if (c < '0' || c > '9')
                    digitsOnly = false;
                else
                    n = n * 10 + static_cast<uint64_t>(c - '0');
            }
            if (digitsOnly && n >= m_nextTransaction) m_nextTransaction = n + 1;
        }
    }
}

// Rewrites the whole list each time. The key names and types must match what LoadReceipts demands,
// or the next start would set the file aside as damaged. A failed write is logged and the session
// goes on with the transactions in memory.
void StoreSimulator::SaveReceipts() {
    if (m_receiptsFile.empty()) return;
    Json list = Json::array();
    for (const auto& tx : m_transactions) {
        list.push_back({{"product", tx.productId},
                        {"transaction", tx.transactionId},
                        {"receipt", tx.receipt},
                        {"state", std::string(TxStateNames[static_cast<size_t>(tx.state)])}});
    }
    Json root = {{"version", 1}, {"nextTransaction", m_nextTransaction}, {"transactions", std::move(list)}};
    const FileResult r = PlayerFolder::WriteAtomic(m_receiptsFile, root.dump(2));
    if (!r)
        Log::Error("StoreSimulator: cannot write receipts file " + m_receiptsFile.string() + " (" +
                   r.message() + ")");
}

} // namespace engine
