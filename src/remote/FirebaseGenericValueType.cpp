/*
 * Ties each supported value type to the matching typed calls of the progress store. Every read
 * goes to the store with the current default, so nothing is cached here and a changed default
 * shows at once while no value is stored.
 */
#include "remote/FirebaseGenericValueType.h"

#include "engine/platform/KeyValueStore.h"
#include "storage/ProgressStore.h"

template <> bool FirebaseGenericValueType<bool>::Value() const {
    // With nothing stored and a default of true, the read gives 1 and so true; a stored 2 gives
    // false.
    return ProgressStore::Get().GetInt(Key, m_DefaultValue ? 1 : 0) == 1;
}
template <> void FirebaseGenericValueType<bool>::SetValue(const bool& i_Value) {
    ProgressStore::Get().SetInt(Key, i_Value ? 1 : 0);
}

template <> int FirebaseGenericValueType<int>::Value() const {
    return static_cast<int>(ProgressStore::Get().GetInt(Key, m_DefaultValue));
}
template <> void FirebaseGenericValueType<int>::SetValue(const int& i_Value) {
    ProgressStore::Get().SetInt(Key, i_Value);
}

template <> float FirebaseGenericValueType<float>::Value() const {
    return ProgressStore::Get().GetFloat(Key, m_DefaultValue);
}
template <> void FirebaseGenericValueType<float>::SetValue(const float& i_Value) {
    ProgressStore::Get().SetFloat(Key, i_Value);
}

template <> std::string FirebaseGenericValueType<std::string>::Value() const {
    return ProgressStore::Get().GetString(Key, m_DefaultValue);
}
template <> void FirebaseGenericValueType<std::string>::SetValue(const std::string& i_Value) {
    ProgressStore::Get().SetString(Key, i_Value);
}
