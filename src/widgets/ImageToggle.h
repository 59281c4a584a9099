// Two images standing for on and off: exactly the one for the current state is shown.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
}

class ImageToggle : public engine::Behaviour {
public:
    /// Shown while on and while off; bound to the descendants "OnImage" and "OffImage".
    engine::Ref<engine::Image> OnImage;
    engine::Ref<engine::Image> OffImage;

    void SetRefs(engine::SetRefsContext& i_Context) override;
    void Set(bool i_State);
    void Toggle() { Set(!m_State); }
    bool State() const { return m_State; }

    static void Reflect(engine::FieldList<ImageToggle>& f);

private:
    bool m_State = false;
};
