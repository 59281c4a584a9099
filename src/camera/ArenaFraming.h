// Fits the arena's width into the world camera whatever the window's shape: a narrow (portrait) window widens the
// field of view until the whole width of the level's platforms shows, and the rig's sideways follow is held where
// the arena stays in view.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}
class FollowCamera;

class ArenaFraming : public engine::Behaviour {
public:
    /// Metres of ground kept in view beyond each side of the arena.
    float Margin = 1.0f;
    /// The widest vertical field of view it will use, degrees.
    float MaxFieldOfView = 100.0f;

    /// The vertical field of view (degrees) that shows `i_HalfWidth` metres either side of the view's middle at
    /// `i_Distance` metres on a window `i_Aspect` wide per unit of height, never below `i_Authored`.
    static float FieldOfViewFor(float i_HalfWidth, float i_Distance, float i_Aspect, float i_Authored, float i_Max);

    void SetRefs(engine::SetRefsContext& i_Context) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Reflect(engine::FieldList<ArenaFraming>& f);

private:
    void onLevelLoaded();
    void FindArena();

    engine::Ref<engine::Camera> m_Camera;
    engine::Ref<FollowCamera> m_Follow;
    float m_AuthoredFieldOfView = 0.0f;
    float m_ArenaMinX = 0.0f, m_ArenaMaxX = 0.0f;
    bool m_HasArena = false;
    bool m_LookForArena = true;
};
