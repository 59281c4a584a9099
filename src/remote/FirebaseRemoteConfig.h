// The game's remote-value registry; it adds nothing to the reusable one.
#pragma once
#include "remote/FirebaseRemoteConfigBase.h"

class FirebaseRemoteConfig : public FirebaseRemoteConfigBase {
public:
    static void Reflect(engine::FieldList<FirebaseRemoteConfig>& f);
};
