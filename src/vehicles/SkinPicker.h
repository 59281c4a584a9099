// Chooses the driver figure of a car among the skins below it, and throws the driver out as a ragdoll when the car
// is destroyed.
#pragma once
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class Rigidbody;
} // namespace engine

class SkinPicker : public engine::Component {
public:
    /// The active skin's object.
    engine::GameObject* GetActiveSkin() const;
    int GetActiveSkinIndex() const { return m_ActiveSkin; }
    /// Null for an index past the last skin.
    engine::GameObject* GetSkinWithIndex(int i_Index) const;
    /// The last valid skin index (the number of skins minus one).
    int SkinCount() const { return m_SkinCount; }
    /// Shows only skin `i_Index` (and the dummy model, except for skins 0 and 17); past the last skin is ignored.
    void SetActiveSkin(int i_Index);
    void SetRandomSkin();
    /// Moves the driver under `i_Parent`, stops its animation and throws every ragdoll body upwards.
    void EjectRagdoll(engine::Transform* i_Parent);

    /// Collects the skins, the animator and the ragdoll bodies below, and the optional "DummyModel".
    void SetRefs(engine::SetRefsContext& i_Context) override;

private:
    int m_ActiveSkin = 0;
    std::vector<engine::Ref<engine::GameObject>> m_Skins;
    int m_SkinCount = -1;
    engine::Ref<engine::Animator> m_SkinAnimator;
    std::vector<engine::Ref<engine::Rigidbody>> m_RadollParts;
    engine::Ref<engine::GameObject> m_DummyModel;
};
