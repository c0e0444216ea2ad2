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
        const std::string key(name);
        if (writing()) {
            m_data[key] = WriteValue(value);
            return;
        }
        m_visited.push_back(key);
        if (!m_data.is_object()) return;
        auto it = m_data.find(key);
        if (it == m_data.end()) return;
        ReadValue(*it, value, key);
    }

    // Logs every key of the data that no field claimed (a typo in content).
    void ReportUnknownFields(const std::vector<std::string>& reserved = {});
    int errorCount() const { return m_errors; }
    void Error(const std::string& field, const std::string& message);

private:
    template <class T> Json WriteValue(const T& v) {
        if constexpr (IsRef<T>) {
            return m_refs ? m_refs->Encode(v.object()) : Json();
        } else if constexpr (IsVector<T>::value) {
            Json arr = Json::array();
            for (const auto& e : v)
                arr.push_back(WriteValue(e));
            return arr;
        } else if constexpr (HasVisitFields<T>) {
            Json obj = Json::object();
            FieldArchive sub(Mode::Write, obj, m_refs, m_where);
            const_cast<T&>(v).VisitFields(sub);
            return obj;
        } else if constexpr (HasEnumNames<T>) {
            return std::string(EnumToName(v));
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<std::underlying_type_t<T>>(v);
        } else {
            return WriteBasic(v);
        }
    }

    template <class T> void ReadValue(const Json& j, T& v, const std::string& field) {
        if constexpr (IsRef<T>) {
            ReadRef(j, v, field);
        } else if constexpr (IsVector<T>::value) {
            if (!j.is_array()) return Error(field, "expected a list");
            T out;
            out.resize(j.size());
            for (size_t i = 0; i < j.size(); ++i)
                ReadValue(j[i], out[i], field + "[" + std::to_string(i) + "]");
            v = std::move(out);
        } else if constexpr (HasVisitFields<T>) {
            if (!j.is_object()) return Error(field, "expected an object");
            Json copy = j;
            FieldArchive sub(Mode::Read, copy, m_refs, m_where + "." + field);
            v.VisitFields(sub);
            sub.ReportUnknownFields();
            m_errors += sub.m_errors;
        } else if constexpr (HasEnumNames<T>) {
            if (j.is_string()) {
                if (!ParseEnumName(j.get<std::string>(), v))
                    Error(field, "unknown name '" + j.get<std::string>() + "'");
            } else if (j.is_number_integer()) {
                v = static_cast<T>(j.get<int64_t>());
            } else {
                Error(field, "expected a name");
            }
        } else if constexpr (std::is_enum_v<T>) {
            if (!j.is_number_integer()) return Error(field, "expected a whole number");
            v = static_cast<T>(j.get<int64_t>());
        } else {
            ReadBasic(j, v, field);
        }
    }

    template <class T> void ReadRef(const Json& j, T& v, const std::string& field) {
        using Target = typename T::Target;
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
            v = T();
            return;
        }
        bool missing = false;
        Object* o = m_refs ? m_refs->Resolve(j, missing) : nullptr;
        if (!o) {
            if (missing || !m_refs) Error(field, "reference to a missing object " + j.dump());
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
            if (!found)
                Error(field, "referenced object " + j.dump() + " has no component of the wanted type");
            v = T(found);
        }
    }

    static Json WriteBasic(bool v) { return v; }
    static Json WriteBasic(int v) { return v; }
    static Json WriteBasic(int64_t v) { return v; }
    static Json WriteBasic(uint32_t v) { return v; }
    static Json WriteBasic(float v);
    static Json WriteBasic(double v) { return v; }
    static Json WriteBasic(const std::string& v) { return v; }
    static Json WriteBasic(const Vec2& v) { return Json::array({v.x, v.y}); }
    static Json WriteBasic(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static Json WriteBasic(const Vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
    static Json WriteBasic(const Quat& v) { return Json::array({v.x, v.y, v.z, v.w}); }
    static Json WriteBasic(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
    static Json WriteBasic(const Json& v) { return v; }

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
    void ReadBasic(const Json& j, Json& v, const std::string& f) {
        (void)f;
        v = j;
    }

    Mode m_mode;
    Json& m_data;
    RefResolver* m_refs;
    std::string m_where;
    std::vector<std::string> m_visited;
    int m_errors = 0;
};

} // namespace engine
