#pragma once
// One declaration of a component's authored fields serves three jobs: loading content, copying
// templates (references into the copy are remapped, others kept) and dumping objects for tests.
//
//   void VisitFields(FieldArchive& a) override {
//       a("speed", speed);
//       a("target", target);      // Ref<Transform-owning GameObject> or Ref<SomeComponent>
//       a("waypoints", points);   // std::vector<Vec3>
//   }
//
// Reading never throws: a mistyped field or a reference to a missing object is logged with the
// file and field, and the field keeps its current value.
//
// Copies (Instantiate) go through a FieldTape instead of JSON where they can: the original is
// visited in Record mode (it sees writing()), the copy in Replay mode (it sees reading()), and
// plain values (numbers, texts, vectors, colours, enumerations) pass by value, exactly as a round
// trip through JSON would give them; everything else (references, lists, nested fields) still
// takes the JSON round trip, field by field. A copy whose fields come in another order than the
// original's is marked, and its caller copies that component through JSON instead.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

using Json = nlohmann::json;

// How references are written and read back: by content id in files, by handle when copying.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // Null token means "no reference". Returns null and sets `missing` when the token names
    // nothing.
    virtual Object* Resolve(const Json& token, bool& missing) = 0;
    virtual Json Encode(const Object* target) = 0;
};

class FieldArchive;

template <class T>
concept HasVisitFields = requires(T& t, FieldArchive& a) {
    t.VisitFields(a);
};

template <class T>
concept IsRef = std::is_base_of_v<RefBase, T> && requires {
    typename T::Target;
};

template <class T> struct IsVector : std::false_type {};
template <class U, class A> struct IsVector<std::vector<U, A>> : std::true_type {};

// Enumerations may be written by name: provide `bool ParseEnumName(std::string_view, E&)` and
// `std::string_view EnumToName(E)` next to the enumeration (found by argument-dependent lookup).
template <class E>
concept HasEnumNames = std::is_enum_v<E> && requires(E e, std::string_view s) {
    { ParseEnumName(s, e) } -> std::same_as<bool>;
    { EnumToName(e) } -> std::convertible_to<std::string_view>;
};

// The fields of one component in the order its VisitFields named them (see above).
struct FieldTape {
    enum class Kind : uint8_t { Bool, Whole, Unsigned, Float, Double, Text, Floats, Rotation, Colour, Other };
    struct Entry {
        std::string name;
        Kind kind = Kind::Other;
        int64_t whole = 0;
        double number = 0.0;
        float floats[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        std::string text;
        Json json;
    };
    std::vector<Entry> entries;
    size_t next = 0;
    bool mismatch = false; // the copy asked for another field than the original gave

    void Clear() {
        entries.clear();
        next = 0;
        mismatch = false;
    }
    // True when every recorded field was replayed in order.
    bool complete() const { return !mismatch && next == entries.size(); }
};

class FieldArchive {
public:
    enum class Mode { Read, Write, Record, Replay };

    FieldArchive(Mode mode, Json& data, RefResolver* refs, std::string where, FieldTape* tape = nullptr)
        : m_mode(mode), m_data(data), m_refs(refs), m_where(std::move(where)), m_tape(tape) {}
    // Where the data comes from, told only when a message needs it: content names every object
    // and component by its path in the file, and most are never named in a message.
    struct Place {
        std::string (*describe)(const void* context) = nullptr;
        const void* context = nullptr;
    };
    FieldArchive(Mode mode, Json& data, RefResolver* refs, Place place, FieldTape* tape = nullptr)
        : m_mode(mode), m_data(data), m_refs(refs), m_place(place), m_tape(tape) {}

    bool reading() const { return m_mode == Mode::Read || m_mode == Mode::Replay; }
    bool writing() const { return m_mode == Mode::Write || m_mode == Mode::Record; }
    const std::string& where() const;

    template <class T> void operator()(std::string_view name, T& value) {
        switch (m_mode) {
        case Mode::Write:
            Put(name, WriteValue(value));
            return;
        case Mode::Record:
            Record(name, value);
            return;
        case Mode::Replay:
            Replay(name, value);
            return;
        case Mode::Read:
            break;
        }
        if (const Json* found = Take(name)) ReadValue(*found, value, std::string(name));
    }

    // Logs every key of the data that no field claimed (a typo in content).
    void ReportUnknownFields(const std::vector<std::string>& reserved = {});
    int errorCount() const { return m_errors; }
    void Error(const std::string& field, const std::string& message);

private:
    // The templates below only pick the kind of a field; everything that touches the JSON library
    // is out of line, so the hundred-odd files that declare fields do not each compile their own
    // copy of the library's serializer and error paths.
    using Visit = void (*)(void* object, FieldArchive& archive);

    void Put(std::string_view name, Json value);
    // Marks the field as claimed and returns its data, or null when the data has none.
    const Json* Take(std::string_view name);
    Json EncodeRef(const Object* target) const;
    Json WriteNested(void* object, Visit visit);
    void ReadNested(const Json& j, const std::string& field, void* object, Visit visit);
    // Null when the token is empty or names nothing (the latter logged).
    Object* ResolveRef(const Json& j, const std::string& field);
    void WrongRefType(const Json& j, const std::string& field);
    static Json MakeArray();
    static void Append(Json& array, Json value);
    // Size of a list, or -1 (logged) when the data is not one.
    std::ptrdiff_t ListSize(const Json& j, const std::string& field);
    static const Json& ListItem(const Json& j, std::size_t index);
    static Json WriteEnumName(std::string_view name);
    static Json WriteEnumNumber(int64_t value);
    // The text of a name, or null; `isNumber` and `number` are set for a whole number instead,
    // and anything else is logged.
    const std::string* EnumText(const Json& j, int64_t& number, bool& isNumber, const std::string& field);
    bool ReadWholeNumber(const Json& j, int64_t& number, const std::string& field);

    template <class T> Json WriteValue(const T& v) {
        if constexpr (IsRef<T>) {
            return EncodeRef(v.object());
        } else if constexpr (IsVector<T>::value) {
            Json arr = MakeArray();
            for (const auto& e : v)
                Append(arr, WriteValue(e));
            return arr;
        } else if constexpr (HasVisitFields<T>) {
            return WriteNested(const_cast<T*>(&v), &VisitThunk<T>);
        } else if constexpr (HasEnumNames<T>) {
            return WriteEnumName(EnumToName(v));
        } else if constexpr (std::is_enum_v<T>) {
            return WriteEnumNumber(static_cast<int64_t>(v));
        } else {
            return WriteBasic(v);
        }
    }

    // What a value is on the tape; Other for every kind that keeps the JSON round trip.
    template <class T> static constexpr FieldTape::Kind TapeKind() {
        using K = FieldTape::Kind;
        if constexpr (std::is_same_v<T, bool>)
            return K::Bool;
        else if constexpr (std::is_same_v<T, int> || std::is_same_v<T, int64_t>)
            return K::Whole;
        else if constexpr (std::is_same_v<T, uint32_t>)
            return K::Unsigned;
        else if constexpr (std::is_same_v<T, float>)
            return K::Float;
        else if constexpr (std::is_same_v<T, double>)
            return K::Double;
        else if constexpr (std::is_same_v<T, std::string>)
            return K::Text;
        else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4>)
            return K::Floats;
        else if constexpr (std::is_same_v<T, Quat>)
            return K::Rotation;
        else if constexpr (std::is_same_v<T, Color>)
            return K::Colour;
        else if constexpr (std::is_enum_v<T> && !HasEnumNames<T>)
            return K::Whole;
        else
            return K::Other;
    }

    template <class T> void Record(std::string_view name, const T& v) {
        using K = FieldTape::Kind;
        FieldTape::Entry& e = m_tape->entries.emplace_back();
        e.name = name;
        e.kind = TapeKind<T>();
        if constexpr (TapeKind<T>() == K::Bool) {
            e.whole = v ? 1 : 0;
        } else if constexpr (TapeKind<T>() == K::Whole || TapeKind<T>() == K::Unsigned) {
            e.whole = static_cast<int64_t>(v);
        } else if constexpr (TapeKind<T>() == K::Float || TapeKind<T>() == K::Double) {
            e.number = static_cast<double>(v);
        } else if constexpr (TapeKind<T>() == K::Text) {
            e.text = v;
        } else if constexpr (TapeKind<T>() == K::Floats) {
            for (int i = 0; i < T::length(); ++i)
                e.floats[i] = v[i];
        } else if constexpr (TapeKind<T>() == K::Rotation) {
            e.floats[0] = v.x, e.floats[1] = v.y, e.floats[2] = v.z, e.floats[3] = v.w;
        } else if constexpr (TapeKind<T>() == K::Colour) {
            e.floats[0] = v.r, e.floats[1] = v.g, e.floats[2] = v.b, e.floats[3] = v.a;
        } else {
            e.json = WriteValue(v);
        }
    }

    template <class T> void Replay(std::string_view name, T& v) {
        using K = FieldTape::Kind;
        const FieldTape::Entry* e = NextOnTape(name, TapeKind<T>());
        if (!e) return;
        if constexpr (TapeKind<T>() == K::Bool) {
            v = e->whole != 0;
        } else if constexpr (TapeKind<T>() == K::Whole || TapeKind<T>() == K::Unsigned) {
            v = static_cast<T>(e->whole);
        } else if constexpr (TapeKind<T>() == K::Float || TapeKind<T>() == K::Double) {
            v = static_cast<T>(e->number);
        } else if constexpr (TapeKind<T>() == K::Text) {
            v = e->text;
        } else if constexpr (TapeKind<T>() == K::Floats) {
            for (int i = 0; i < T::length(); ++i)
                v[i] = e->floats[i];
        } else if constexpr (TapeKind<T>() == K::Rotation) {
            v = TapeQuat(e->floats);
        } else if constexpr (TapeKind<T>() == K::Colour) {
            v = Color{e->floats[0], e->floats[1], e->floats[2], e->floats[3]};
        } else {
            ReadValue(e->json, v, std::string(name));
        }
    }
    // The tape's next entry when it is the field asked for; otherwise marks the tape.
    const FieldTape::Entry* NextOnTape(std::string_view name, FieldTape::Kind kind);
    // As reading [x, y, z, w] does: normalised.
    static Quat TapeQuat(const float (&xyzw)[4]);

    template <class T> static void VisitThunk(void* object, FieldArchive& archive) {
        static_cast<T*>(object)->VisitFields(archive);
    }

    template <class T> void ReadValue(const Json& j, T& v, const std::string& field) {
        if constexpr (IsRef<T>) {
            ReadRef(j, v, field);
        } else if constexpr (IsVector<T>::value) {
            const std::ptrdiff_t n = ListSize(j, field);
            if (n < 0) return;
            T out;
            out.resize(static_cast<std::size_t>(n));
            for (std::size_t i = 0; i < out.size(); ++i)
                ReadValue(ListItem(j, i), out[i], field + "[" + std::to_string(i) + "]");
            v = std::move(out);
        } else if constexpr (HasVisitFields<T>) {
            ReadNested(j, field, &v, &VisitThunk<T>);
        } else if constexpr (HasEnumNames<T>) {
            int64_t number = 0;
            bool isNumber = false;
            if (const std::string* text = EnumText(j, number, isNumber, field)) {
                if (!ParseEnumName(*text, v)) Error(field, "unknown name '" + *text + "'");
            } else if (isNumber) {
                v = static_cast<T>(number);
            }
        } else if constexpr (std::is_enum_v<T>) {
            int64_t number = 0;
            if (ReadWholeNumber(j, number, field)) v = static_cast<T>(number);
        } else {
            ReadBasic(j, v, field);
        }
    }

    template <class T> void ReadRef(const Json& j, T& v, const std::string& field) {
        using Target = typename T::Target;
        Object* o = ResolveRef(j, field);
        if (!o) {
            v = T();
            return;
        }
        if constexpr (std::is_same_v<Target, GameObject>) {
            if (auto* go = dynamic_cast<GameObject*>(o))
                v = T(go);
            else if (auto* c = dynamic_cast<Component*>(o))
                v = T(&c->gameObject());
        } else {
            Target* found = dynamic_cast<Target*>(o);
            if (!found) {
                GameObject* go = dynamic_cast<GameObject*>(o);
                if (!go)
                    if (auto* c = dynamic_cast<Component*>(o)) go = &c->gameObject();
                if (go) found = go->GetComponent<Target>();
            }
            if (!found) WrongRefType(j, field);
            v = T(found);
        }
    }

    static Json WriteBasic(bool v);
    static Json WriteBasic(int v);
    static Json WriteBasic(int64_t v);
    static Json WriteBasic(uint32_t v);
    static Json WriteBasic(float v);
    static Json WriteBasic(double v);
    static Json WriteBasic(const std::string& v);
    static Json WriteBasic(const Vec2& v);
    static Json WriteBasic(const Vec3& v);
    static Json WriteBasic(const Vec4& v);
    static Json WriteBasic(const Quat& v);
    static Json WriteBasic(const Color& v);
    static Json WriteBasic(const Json& v);

    void ReadBasic(const Json& j, bool& v, const std::string& f);
    void ReadBasic(const Json& j, int& v, const std::string& f);
    void ReadBasic(const Json& j, int64_t& v, const std::string& f);
    void ReadBasic(const Json& j, uint32_t& v, const std::string& f);
    void ReadBasic(const Json& j, float& v, const std::string& f);
    void ReadBasic(const Json& j, double& v, const std::string& f);
    void ReadBasic(const Json& j, std::string& v, const std::string& f);
    void ReadBasic(const Json& j, Vec2& v, const std::string& f);
    void ReadBasic(const Json& j, Vec3& v, const std::string& f);
    void ReadBasic(const Json& j, Vec4& v, const std::string& f);
    // Three numbers are Euler degrees (Z, X, Y order); four are a quaternion x, y, z, w.
    void ReadBasic(const Json& j, Quat& v, const std::string& f);
    // Three or four numbers 0..1, or "#rrggbb" / "#rrggbbaa".
    void ReadBasic(const Json& j, Color& v, const std::string& f);
    void ReadBasic(const Json& j, Json& v, const std::string& f);

    Mode m_mode;
    Json& m_data;
    RefResolver* m_refs;
    mutable std::string m_where;
    mutable Place m_place;       // until where() first asks
    FieldTape* m_tape = nullptr; // Record and Replay only
    // The data's keys that a field took (the map's own strings); the others are unknown fields.
    std::vector<const std::string*> m_visited;
    int m_errors = 0;
};

} // namespace engine
