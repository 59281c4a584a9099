// The timed removal of a thrown car part: DebrisDestroyTime seconds after it is enabled the part vanishes in a
// puff of smoke.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"

namespace engine {
class Rigidbody;
}

class SliceDebris : public engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
    /// Binds the first body below (the object's own first).
    void SetRefs(engine::SetRefsContext& i_Context) override;
    static void Reflect(engine::FieldList<SliceDebris>& f);

private:
    void RemoveDebris();
    engine::Ref<engine::Rigidbody> m_Rb;
};
