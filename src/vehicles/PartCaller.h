// Sits on every collider object of a car part that weapons can touch and leads them to the part.
#pragma once
#include "engine/core/Component.h"

class CarParts;

class PartCaller : public engine::Component {
public:
    CarParts* CarPart() const { return m_CarPart.Get(); }
    /// Binds the part among the object's ancestors (the object itself first).
    void SetRefs(engine::SetRefsContext& i_Context) override;

private:
    engine::Ref<CarParts> m_CarPart;
};
