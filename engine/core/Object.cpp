/*
 * Hands each Object a slot in one shared table at construction and takes it back at Invalidate or
 * destruction. Resolve trusts a handle only while its generation matches the slot's, so slots can
 * be reused freely. The table takes no lock.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct ObjectTable {
    std::vector<Slot> slots = std::vector<Slot>(1); // slot 0 stays empty
    std::vector<uint32_t> freeList;
    uint64_t nextSerial = 1;
};
ObjectTable& Table() {
    static ObjectTable table;
    return table;
}
} // namespace

Object::Object() {
    ObjectTable& t = Table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    m_handle = {index, t.slots[index].generation};
    m_serial = t.nextSerial++;
}

Object::~Object() {
    Invalidate();
}

void Object::Invalidate() {
    // An early Invalidate clears the handle, so the destructor's call stops here and the slot is
    // not freed twice.
    if (m_handle.index == 0) return;
    ObjectTable& t = Table();
    Slot& slot = t.slots[m_handle.index];
    slot.object = nullptr;
    // Old handles stop matching before the slot can be reused.
    ++slot.generation;
    t.freeList.push_back(m_handle.index);
    m_handle = {};
}

Object* Object::Resolve(Handle h) {
    if (h.index == 0) return nullptr;
    ObjectTable& t = Table();
    if (h.index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[h.index];
    return slot.generation == h.generation ? slot.object : nullptr;
}

} // namespace engine
