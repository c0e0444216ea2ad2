#pragma once
// PurchaseService: the platform's in-app purchasing, as the game sees it. The game registers its
// products (id, consumable or not, the id each app store knows it by), becomes the listener, and
// hears back on later frames: the product list with localised texts, prices and receipts, or why
// purchasing is unavailable; then each purchase's outcome (process, failed with a reason,
// deferred for a parent's approval) and restores. Provided through World::services() by the app
// (a store simulator on the desktop, scripted doubles in tests); lives as long as the world.
//
// Receipts are opaque proof of purchase and may carry secrets: nothing here or in a listener
// writes them to the log.
#include "engine/core/Decimal.h"
#include "engine/core/EnumNames.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class ProductType { Consumable, NonConsumable };

constexpr auto EnumNameTable(ProductType) {
    using enum ProductType;
    return EnumTable<ProductType>({{Consumable, "Consumable"}, {NonConsumable, "NonConsumable"}});
}

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown, Other };

constexpr auto EnumNameTable(InitializationFailureReason) {
    using enum InitializationFailureReason;
    return EnumTable<InitializationFailureReason>({{PurchasingUnavailable, "PurchasingUnavailable"},
                                                   {NoProductsAvailable, "NoProductsAvailable"},
                                                   {AppNotKnown, "AppNotKnown"},
                                                   {Other, "Other"}});
}

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};

constexpr auto EnumNameTable(PurchaseFailureReason) {
    using enum PurchaseFailureReason;
    return EnumTable<PurchaseFailureReason>({{PurchasingUnavailable, "PurchasingUnavailable"},
                                             {ExistingPurchasePending, "ExistingPurchasePending"},
                                             {ProductUnavailable, "ProductUnavailable"},
                                             {SignatureInvalid, "SignatureInvalid"},
                                             {UserCancelled, "UserCancelled"},
                                             {PaymentDeclined, "PaymentDeclined"},
                                             {DuplicateTransaction, "DuplicateTransaction"},
                                             {Unknown, "Unknown"}});
}

// What the listener answers for a delivered purchase. `Pending` keeps the transaction open, so
// the service delivers it again at the next start; `Complete` closes it (a consumable is used
// up, a non-consumable stays owned).
enum class PurchaseProcessingResult { Complete, Pending };

struct ProductDefinition {
    std::string id;
    ProductType type = ProductType::Consumable;
    // (store name, that store's product id); a store without an entry uses `id`.
    std::vector<std::pair<std::string, std::string>> storeIds;

    const std::string& StoreId(std::string_view storeName) const;
};

// One product as the service reports it.
struct Product {
    ProductDefinition definition;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string localizedPriceString;
    Decimal localizedPrice;
    std::string isoCurrencyCode;
    bool availableToPurchase = false;
    bool hasReceipt = false;
    std::string transactionId;
    std::string receipt; // opaque; never logged

    const std::string& id() const { return definition.id; }
};

// Receives the service's answers, always on the main thread at the start of a later frame.
class PurchaseListener {
public:
    virtual ~PurchaseListener() = default;
    virtual void OnInitialized(const std::vector<Product>& products) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const Product& product) = 0;
    // `product` is the service's record, or a bare one carrying only the requested id when the
    // service does not know it.
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
    virtual void OnPurchaseDeferred(const Product& product) = 0;
    virtual void OnTransactionsRestored(bool success) = 0;
};

class PurchaseService {
public:
    static constexpr std::string_view kGooglePlay = "GooglePlay";

    virtual ~PurchaseService() = default;

    // Starts the service with these products; the listener hears OnInitialized or
    // OnInitializeFailed on a later frame. Calling it again replaces listener and products.
    virtual void Initialize(PurchaseListener& listener, std::vector<ProductDefinition> products) = 0;
    // After this the listener is never called again (its owner is going away); answers still
    // queued are dropped, and open transactions stay open for the next start.
    virtual void RemoveListener(const PurchaseListener& listener) = 0;
    virtual void InitiatePurchase(std::string_view productId) = 0;
    // Delivers every owned non-consumable again through ProcessPurchase, then
    // OnTransactionsRestored.
    virtual void RestoreTransactions() = 0;

    virtual bool initialized() const = 0;
    virtual const std::vector<Product>& products() const = 0;
    const Product* FindProduct(std::string_view id) const;
};

} // namespace engine
