// Helpers for describing configuration records whose fields are declared in a base class. Include only in the
// .cpp files that describe fields (it pulls in the JSON reader).
#pragma once
#include "engine/assets/ComponentTypes.h"

/// Chains fields onto a record's list, converting members of a base class into members of the record itself.
template <class T> class ConfigFields {
public:
    explicit ConfigFields(engine::FieldList<T>& i_List) : m_List(i_List) {}
    template <class F, class B> ConfigFields& operator()(const char* i_Name, F B::*i_Member) {
        m_List.Field(i_Name, static_cast<F T::*>(i_Member));
        return *this;
    }
    /// A number field refusing values outside [i_Min, i_Max].
    template <class F, class B> ConfigFields& operator()(const char* i_Name, F B::*i_Member, F i_Min, F i_Max) {
        m_List.Field(i_Name, static_cast<F T::*>(i_Member), i_Min, i_Max);
        return *this;
    }

private:
    engine::FieldList<T>& m_List;
};

/// `Fields(f)("Speed", &Car::Speed)("Mass", &Car::Mass);`
template <class T> ConfigFields<T> Fields(engine::FieldList<T>& i_List) { return ConfigFields<T>(i_List); }
