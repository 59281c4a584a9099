// Moves its UI rectangle's anchored position to a point and back to where it woke on reset.
#pragma once
#include "animators/AnimatorBase.h"
#include "core/ReflectFwd.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}

class AnchorMover : public AnimatorBase {
public:
    bool IsLocal = false;
    /// The anchored position to reach (x and y).
    engine::Vector3 FinalPosition;

    void Awake() override;
    void StartAnimation() override;
    void ResetValues() override;

    static void Reflect(engine::FieldList<AnchorMover>& f);

private:
    /// Remembers the rectangle and its anchored position, once.
    void Init();

    engine::Vector3 m_InitialPosition;
    engine::Ref<engine::RectTransform> m_rectTransform;
    bool m_WasInit = false;
};
