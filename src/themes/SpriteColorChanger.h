// Tweens the colour of the UI image on its object through a gradient, with the animator base's duration, easing,
// loops, clock and start time, and puts the gradient's first colour back on reset.
#pragma once
#include "animators/AnimatorBase.h"
#include "core/ReflectFwd.h"
#include "engine/core/Object.h"
#include "engine/render/Gradient.h"

namespace engine {
class Image;
}

class SpriteColorChanger : public AnimatorBase {
public:
    engine::Gradient m_Gradient;

    void Awake() override;
    void StartAnimation() override;
    void ResetValues() override;
    /// Where along the gradient the colour is, 0..1.
    float Phase() const { return m_Phase; }

    static void Reflect(engine::FieldList<SpriteColorChanger>& f);

private:
    void setPhase(float i_Phase);

    engine::Ref<engine::Image> m_Image;
    float m_Phase = 0.0f;
};
