#pragma once
// The store screens as the UI manager reaches them: the UI state `store` opens them and the back
// button asks them first. The store-screens Part provides it; until then `store` opens nothing.
#include <string>

class IStoreScreen {
public:
    virtual ~IStoreScreen() = default;
    // The overview when `category` is empty.
    virtual void Show(const std::string& category, const std::string& item) = 0;
    // True when the store screen took (or swallows) the back press.
    virtual bool OnBack() = 0;
};
