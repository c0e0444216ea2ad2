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

class FieldArchive {
public:
    enum class Mode { Read, Write };

    FieldArchive(Mode mode, Json& data, RefResolver* refs, std::string where)
        : m_mode(mode), m_data(data), m_refs(refs), m_where(std::move(where)) {}

    bool reading() const { return m_mode == Mode::Read; }
    bool writing() const { return m_mode == Mode::Write; }
    const std::string& where() const { return m_where; }

    template <class T> void operator()(std::string_view name, T& value) {
        if (writing()) {
            Put(name, WriteValue(value));
            return;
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
    std::string m_where;
    std::vector<std::string> m_visited;
    int m_errors = 0;
};

} // namespace engine
