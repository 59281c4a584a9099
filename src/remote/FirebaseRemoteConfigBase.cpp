/*
 * Snapshots, wipes and overrides the stored remote values. Initialize records every key with its
 * current value, then deletes the stored values if the flush marker has changed. Fetch reads a
 * local JSON file in two passes, checking first and storing second. ConfigDefaults is only a
 * snapshot: values applied by Fetch do not reach it.
 */
#include "remote/FirebaseRemoteConfigBase.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/KeyValueStore.h"
#include "storage/ProgressStore.h"

namespace {

using Json = nlohmann::json;

// Larger override files are refused unread: the file is an operator's short list of switches.
constexpr std::streamoff kMaxOverridesBytes = 1 << 20;

// Why a JSON value cannot be the value of a remote value of that type; empty when it can.
template <class V> const char* TypeProblem(const V& i_Value, const Json& j) {
    using T = std::decay_t<decltype(i_Value.Value())>;
    if constexpr (std::is_same_v<T, bool>) {
        return j.is_boolean() ? "" : "expected true or false";
    } else if constexpr (std::is_same_v<T, int>) {
        // The test is on how the number is written: 2 passes, while 2.0 is parsed as a
        // floating-point number and refused.
        if (!j.is_number_integer()) return "expected a whole number";
        // Read as 64 bits so that the range test sees the number before it is narrowed: 3000000000
        // is refused, not wrapped to a negative int.
        const int64_t v = j.get<int64_t>();
        return v < INT32_MIN || v > INT32_MAX ? "number out of range" : "";
    } else if constexpr (std::is_same_v<T, float>) {
        return j.is_number() && std::isfinite(j.get<double>()) ? "" : "expected a number";
    } else {
        return j.is_string() ? "" : "expected a string";
    }
}

// Expects a value that TypeProblem has accepted; get throws when the JSON type does not match.
template <class V> void Apply(V& i_Value, const Json& j) {
    using T = std::decay_t<decltype(i_Value.Value())>;
    if constexpr (std::is_same_v<T, float>)
        i_Value.SetValue(static_cast<float>(j.get<double>()));
    else
        i_Value.SetValue(j.get<T>());
}

} // namespace

void FirebaseRemoteConfigBase::Initialize() {
    SetDefaults();
    flushDeviceConfigIfNeeded();
}

void FirebaseRemoteConfigBase::SetDefaults() {
    // Entries hold the stored value where there is one, else the default. They are appended, so a
    // repeated call needs the list cleared first.
    ForEachValue([this](auto& i_Value) { ConfigDefaults.emplace_back(i_Value.Key, DefaultValue(i_Value.Value())); });
}

void FirebaseRemoteConfigBase::flushDeviceConfigIfNeeded() {
    engine::KeyValueStore& store = ProgressStore::Get();
    // While no marker is stored, "-1" is compared with a marker such as "1", so the wipe also runs
    // on a first start.
    if (store.GetString(kFlushDeviceConfigKey, "-1") == FlushDeviceConfig) return;
    store.SetString(kFlushDeviceConfigKey, FlushDeviceConfig);
    for (const auto& [key, value] : ConfigDefaults) store.DeleteKey(key);
    ConfigDefaults.clear();
    // The first snapshot was taken before the deletion; this one picks up the defaults that now
    // apply.
    SetDefaults();
}

void FirebaseRemoteConfigBase::Fetch(const std::function<void(bool)>& i_CompletionHandler) {
    const auto path = engine::DataDir::Get() / kOverridesFileName;
    // Opened at its end, so tellg gives the size before anything is read; seekg then rewinds.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return; // no overrides: nothing arrives, the time-out settles
    const std::streamoff size = file.tellg();
    if (size > kMaxOverridesBytes) {
        engine::Log::Warning("{}: larger than {} bytes; remote values unchanged", kOverridesFileName,
                             kMaxOverridesBytes);
        return;
    }
    file.seekg(0);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // With exceptions turned off, a syntax error comes back as a discarded value instead of a
    // throw.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Warning("{}: /: expected a JSON object of remote keys and values; remote values unchanged",
                             kOverridesFileName);
        return;
    }
    // Every entry is checked before any is applied, so a bad file changes nothing.
    for (auto it = json.begin(); it != json.end(); ++it) {
        // Keys that begin with two slashes serve as comments in the file and skip the check.
        if (it.key().rfind("//", 0) == 0) continue;
        // Stands unless a registered key matches; TypeProblem then replaces it, with an empty text
        // meaning accepted.
        const char* problem = "unknown remote key";
        ForEachValue([&](auto& i_Value) {
            if (i_Value.Key == it.key()) problem = TypeProblem(i_Value, it.value());
        });
        if (*problem) {
            engine::Log::Warning("{}: /{}: {}; remote values unchanged", kOverridesFileName, it.key(), problem);
            return;
        }
    }
    ForEachValue([&](auto& i_Value) {
        if (auto it = json.find(i_Value.Key); it != json.end()) Apply(i_Value, *it);
    });
    // Runs before Fetch returns, and also for an empty object, which changes no value.
    if (i_CompletionHandler) i_CompletionHandler(true);
}
