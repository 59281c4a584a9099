// Remote values: a key with a default, whose current value lives in the progress store under that key, so a value
// received once survives restarts.
#pragma once
#include <string>
#include <utility>

template <class T> class FirebaseGenericValueType {
public:
    FirebaseGenericValueType(std::string i_Key, T i_DefaultValue)
        : Key(std::move(i_Key)), m_DefaultValue(std::move(i_DefaultValue)) {}

    /// The remote key and the store key.
    std::string Key;

    /// The stored value, or the default while none is stored (or one of another type is).
    T Value() const;
    /// Stores the value under the key.
    void SetValue(const T& i_Value);
    const T& DefaultValue() const { return m_DefaultValue; }
    /// Replaces the default; with `i_UpdateValue` the default is also stored as the value.
    void SetToDefaultValue(T i_DefaultValue, bool i_UpdateValue) {
        m_DefaultValue = std::move(i_DefaultValue);
        if (i_UpdateValue) SetValue(m_DefaultValue);
    }

protected:
    T m_DefaultValue;
};

/// Stored as the integer 1 or 0; reads true only as 1.
class FirebaseBoolValue : public FirebaseGenericValueType<bool> {
public:
    using FirebaseGenericValueType::FirebaseGenericValueType;
};
class FirebaseIntValue : public FirebaseGenericValueType<int> {
public:
    using FirebaseGenericValueType::FirebaseGenericValueType;
};
class FirebaseFloatValue : public FirebaseGenericValueType<float> {
public:
    using FirebaseGenericValueType::FirebaseGenericValueType;
};
class FirebaseStringValue : public FirebaseGenericValueType<std::string> {
public:
    using FirebaseGenericValueType::FirebaseGenericValueType;
};
