#pragma once
// Identity of everything that lives in a world (scene objects and components). Each one holds a
// handle into a process-wide table; a `Ref<T>` stores the handle, so it reads as none once its
// target is destroyed, even if the memory is reused for something else.
#include <cstdint>
#include <type_traits>

namespace engine {

struct Handle {
    uint32_t index = 0; // 0 is never a live slot
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
    explicit operator bool() const { return index != 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    Handle handle() const { return m_handle; }
    // A stable number for ordering (creation order across the process).
    uint64_t serial() const { return m_serial; }

    // Resolves a handle; null when its object is gone.
    static Object* Resolve(Handle h);

    // Makes every handle to this object read as none from now on (the memory may live a little
    // longer, until the end of the frame).
    void Invalidate();

private:
    Handle m_handle;
    uint64_t m_serial;
};

class GameObject;

// A weak reference. Reads as null once the target is destroyed.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(Handle h) : m_handle(h) {}
    Handle handle() const { return m_handle; }
    void Reset() { m_handle = {}; }
    Object* object() const { return Object::Resolve(m_handle); }
    bool operator==(const RefBase& o) const { return m_handle == o.m_handle; }

protected:
    Handle m_handle;
};

template <class T> class Ref : public RefBase {
public:
    using Target = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : RefBase(target ? AsObject(target)->handle() : Handle{}) {}
    Ref(T& target) : RefBase(AsObject(&target)->handle()) {}

    T* get() const {
        Object* o = object();
        if (!o) return nullptr;
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<T*>(o);
        else
            return dynamic_cast<T*>(o);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    Ref& operator=(T* target) {
        m_handle = target ? AsObject(target)->handle() : Handle{};
        return *this;
    }

private:
    static Object* AsObject(T* t) {
        if constexpr (std::is_base_of_v<Object, T>)
            return t;
        else
            return dynamic_cast<Object*>(t);
    }
};

} // namespace engine
