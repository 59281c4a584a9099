// Internal to the engine: reading designer JSON into C++ values with named fields (numbers, strings, vectors,
// colours, enumerations by name, lists, dictionaries and records); every error names the file and the JSON path.
// Game code includes engine/assets/ComponentTypes.h, which brings this in, and only in .cpp files: it pulls in the
// JSON library.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetError.h"
#include "engine/core/Math.h"

namespace engine {

using Json = nlohmann::json;

/// Where the reader is: the file and the JSON pointer of the value being read.
class ReadContext {
public:
    explicit ReadContext(std::string i_File) : m_File(std::move(i_File)) {}
    const std::string& File() const { return m_File; }
    std::string Path() const { return m_Path.empty() ? "/" : m_Path; }
    [[noreturn]] void Fail(const std::string& i_Message) const { throw AssetError(m_File, m_Path, i_Message); }

    /// Descends into a key or an index for the duration of the scope.
    class Scope {
    public:
        Scope(ReadContext& c, std::string_view key) : m_Context(c), m_Size(c.m_Path.size()) {
            c.m_Path += '/';
            c.m_Path += key;
        }
        Scope(ReadContext& c, size_t index) : m_Context(c), m_Size(c.m_Path.size()) {
            c.m_Path += '/';
            c.m_Path += std::to_string(index);
        }
        ~Scope() { m_Context.m_Path.resize(m_Size); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ReadContext& m_Context;
        size_t m_Size;
    };

private:
    std::string m_File;
    std::string m_Path;
};

/// Names of an enumeration's values, registered once (see EnumNames below).
template <class E> struct EnumTable {
    static std::vector<std::pair<std::string, E>>& Entries() {
        static std::vector<std::pair<std::string, E>> entries;
        return entries;
    }
    static bool TryParse(std::string_view i_Name, E& o_Value) {
        for (auto& [name, value] : Entries())
            if (name == i_Name) {
                o_Value = value;
                return true;
            }
        return false;
    }
    static const char* NameOf(E i_Value) {
        for (auto& [name, value] : Entries())
            if (value == i_Value) return name.c_str();
        return "";
    }
};

/// Registers the names data files use for an enumeration's values (once, at start-up; repeats are ignored).
template <class E> void EnumNames(std::initializer_list<std::pair<const char*, E>> i_Names) {
    auto& entries = EnumTable<E>::Entries();
    if (!entries.empty()) return;
    for (auto& [name, value] : i_Names) entries.emplace_back(name, value);
}

/// The fields of a record or component type, each read from the JSON key of the same name.
template <class T> class FieldList {
public:
    template <class F> FieldList& Field(const char* i_Name, F T::*i_Member);
    /// A number field refusing values outside [i_Min, i_Max] (counts and sizes that memory or time depend on).
    template <class F>
    requires std::is_arithmetic_v<F> FieldList& Field(const char* i_Name, F T::*i_Member, F i_Min, F i_Max) {
        m_Fields.push_back({i_Name, [i_Member, i_Min, i_Max](T& obj, const Json& j, ReadContext& c) {
                                F v{};
                                ReadValue(j, v, c);
                                if (v < i_Min || v > i_Max)
                                    c.Fail("out of range (" + std::to_string(i_Min) + " to " + std::to_string(i_Max) +
                                           ")");
                                obj.*i_Member = v;
                            }});
        return *this;
    }
    /// A field with its own reader, for values that need conversion.
    FieldList& Custom(const char* i_Name, std::function<void(T&, const Json&, ReadContext&)> i_Reader) {
        m_Fields.push_back({i_Name, std::move(i_Reader)});
        return *this;
    }
    /// Reads every key of a JSON object; an unknown key is an error. Keys starting with "//" are comments.
    void Read(T& o_Object, const Json& i_Json, ReadContext& i_Context, const char* const* i_SkipKeys = nullptr) const;
    bool Has(std::string_view i_Name) const {
        for (auto& f : m_Fields)
            if (f.Name == i_Name) return true;
        return false;
    }

private:
    struct Entry {
        std::string Name;
        std::function<void(T&, const Json&, ReadContext&)> Reader;
    };
    std::vector<Entry> m_Fields;
};

/// The field list of T, built once from `static void T::Reflect(FieldList<T>&)` when T has one.
template <class T> const FieldList<T>& FieldsOf() {
    static const FieldList<T> fields = [] {
        FieldList<T> f;
        if constexpr (requires(FieldList<T> & l) { T::Reflect(l); }) T::Reflect(f);
        return f;
    }();
    return fields;
}

template <class T> constexpr bool kHasFields = requires(FieldList<T>& l) { T::Reflect(l); };

// ---- Value readers --------------------------------------------------------------------------------------------

void ReadValue(const Json& j, bool& o, ReadContext& c);
void ReadValue(const Json& j, int& o, ReadContext& c);
void ReadValue(const Json& j, int64_t& o, ReadContext& c);
void ReadValue(const Json& j, float& o, ReadContext& c);
void ReadValue(const Json& j, double& o, ReadContext& c);
void ReadValue(const Json& j, std::string& o, ReadContext& c);
void ReadValue(const Json& j, Vector2& o, ReadContext& c);
void ReadValue(const Json& j, Vector3& o, ReadContext& c);
void ReadValue(const Json& j, Vector4& o, ReadContext& c);
/// A rotation as Euler degrees [x, y, z].
void ReadValue(const Json& j, Quaternion& o, ReadContext& c);
/// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
void ReadValue(const Json& j, Color& o, ReadContext& c);
void ReadValue(const Json& j, Rect& o, ReadContext& c);

template <class E>
requires std::is_enum_v<E>
void ReadValue(const Json& j, E& o, ReadContext& c) {
    if (!j.is_string()) c.Fail("expected the name of a value, got " + std::string(j.type_name()));
    if (!EnumTable<E>::TryParse(j.get_ref<const std::string&>(), o)) {
        std::string names;
        for (auto& [name, value] : EnumTable<E>::Entries()) names += (names.empty() ? "" : ", ") + name;
        c.Fail("unknown value \"" + j.get<std::string>() + "\" (expected one of: " + names + ")");
    }
}

template <class T> void ReadValue(const Json& j, std::vector<T>& o, ReadContext& c) {
    if (!j.is_array()) c.Fail("expected a list, got " + std::string(j.type_name()));
    o.clear();
    o.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(c, i);
        ReadValue(j[i], o[i], c);
    }
}

template <class K, class V> void ReadValue(const Json& j, std::map<K, V>& o, ReadContext& c) {
    if (!j.is_object()) c.Fail("expected an object of entries, got " + std::string(j.type_name()));
    o.clear();
    for (auto it = j.begin(); it != j.end(); ++it) {
        ReadContext::Scope s(c, it.key());
        K key{};
        if constexpr (std::is_enum_v<K>) {
            ReadValue(Json(it.key()), key, c);
        } else {
            key = it.key();
        }
        ReadValue(it.value(), o[key], c);
    }
}

template <class T>
requires kHasFields<T>
void ReadValue(const Json& j, T& o, ReadContext& c) {
    if (!j.is_object()) c.Fail("expected an object, got " + std::string(j.type_name()));
    FieldsOf<T>().Read(o, j, c);
}

template <class T> template <class F> FieldList<T>& FieldList<T>::Field(const char* i_Name, F T::*i_Member) {
    m_Fields.push_back({i_Name, [i_Member](T& obj, const Json& j, ReadContext& c) { ReadValue(j, obj.*i_Member, c); }});
    return *this;
}

template <class T>
void FieldList<T>::Read(T& o_Object, const Json& i_Json, ReadContext& i_Context, const char* const* i_SkipKeys) const {
    if (!i_Json.is_object()) i_Context.Fail("expected an object, got " + std::string(i_Json.type_name()));
    for (auto it = i_Json.begin(); it != i_Json.end(); ++it) {
        const std::string& key = it.key();
        if (key.rfind("//", 0) == 0) continue;
        bool skipped = false;
        for (const char* const* s = i_SkipKeys; s && *s; ++s) skipped |= key == *s;
        if (skipped) continue;
        ReadContext::Scope scope(i_Context, key);
        const Entry* field = nullptr;
        for (auto& f : m_Fields)
            if (f.Name == key) field = &f;
        if (!field) i_Context.Fail("unknown field");
        field->Reader(o_Object, it.value(), i_Context);
    }
}

/// Reads a whole asset file into a record: `LoadRecord("config/GameConfig.json", config)`.
template <class T> void ReadRecord(const Json& i_Json, T& o_Object, const std::string& i_File) {
    ReadContext c(i_File);
    ReadValue(i_Json, o_Object, c);
}

} // namespace engine
