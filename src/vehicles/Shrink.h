// One piece of a fractured pickup: after a pause it shrinks away to nothing.
#pragma once
#include "engine/core/Component.h"

namespace engine {
class Rigidbody;
}

class Shrink : public engine::Behaviour {
public:
    engine::Rigidbody* Body() const { return m_Body.Get(); }
    /// Shrinks the piece to zero size over ScaleDuration seconds, DelayBeforeShrink seconds from now.
    void StartShrink();
    void SetRefs(engine::SetRefsContext& i_Context) override;

private:
    engine::Ref<engine::Rigidbody> m_Body;
};
