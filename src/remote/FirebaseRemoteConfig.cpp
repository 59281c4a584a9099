#include "remote/FirebaseRemoteConfig.h"

#include "core/ConfigFields.h"

namespace {

// In a scene a remote value is written as its default: "MaxContinueAmount": 2.
template <class V> void ReadDefault(V& o_Value, const engine::Json& j, engine::ReadContext& c) {
    auto value = o_Value.DefaultValue();
    engine::ReadValue(j, value, c);
    o_Value.SetToDefaultValue(std::move(value), false);
}

} // namespace

void FirebaseRemoteConfig::Reflect(engine::FieldList<FirebaseRemoteConfig>& f) {
    using T = FirebaseRemoteConfig;
    Fields(f)("FetchTimeSpanHours", &T::FetchTimeSpanHours)("FlushDeviceConfig", &T::FlushDeviceConfig);
    // One field per remote value, named by its key.
    const T defaults;
    ForEachMember([&f, &defaults](auto i_Member) {
        f.Custom((defaults.*i_Member).Key.c_str(),
                 [i_Member](T& o, const engine::Json& j, engine::ReadContext& c) { ReadDefault(o.*i_Member, j, c); });
    });
}
