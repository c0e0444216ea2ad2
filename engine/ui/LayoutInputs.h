#pragma once
// Public fields the layout pass reads and code may write without a setter (a group's spacing, a
// label's alignment): a component that has them registers with the world's UiSystem while live,
// and each pass compares a hash of them with the one the last pass saw, so a change of one lays
// out the canvas it belongs to.
#include "engine/core/Math.h"

#include <bit>
#include <cstdint>

namespace engine {

// Inline and a word at a time: every pass hashes the fields of every live input.
struct LayoutInputsHash {
    uint64_t value = 1469598103934665603ull;
    void Add(uint64_t v) { value = (value ^ v) * 1099511628211ull; }
    void Add(float v) { Add(uint64_t{std::bit_cast<uint32_t>(v)}); }
    void Add(Vec2 v) {
        Add(uint64_t{std::bit_cast<uint32_t>(v.x)} | uint64_t{std::bit_cast<uint32_t>(v.y)} << 32);
    }
};

class LayoutInputs {
public:
    virtual void AddLayoutInputs(LayoutInputsHash& hash) const = 0;

protected:
    ~LayoutInputs() = default;
};

} // namespace engine
