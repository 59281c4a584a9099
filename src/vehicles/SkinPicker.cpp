/*
 * Keeps an indexed list of the skin objects below and shows one at a time, with a dummy model that
 * follows the choice. SetRefs must have filled the list before a skin can be chosen. The bound
 * animator and bodies serve EjectRagdoll, which hands the driver over from animation to physics.
 */
#include "vehicles/SkinPicker.h"

#include "config/GameConfig.h"
#include "engine/core/Random.h"
#include "engine/core/SetRefs.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Animator.h"
#include "vehicles/Skin.h"

namespace {

// The skins for which the dummy model is hidden.
constexpr int kPlainSkinFirst = 0;
constexpr int kPlainSkinSecond = 17;

} // namespace

engine::GameObject* SkinPicker::GetActiveSkin() const { return GetSkinWithIndex(m_ActiveSkin); }

engine::GameObject* SkinPicker::GetSkinWithIndex(int i_Index) const {
    // m_SkinCount is the last index, not the size, so an index equal to it is valid. With no skins
    // it is -1 and 0 is refused too.
    if (i_Index < 0 || i_Index > m_SkinCount) return nullptr;
    return m_Skins[size_t(i_Index)].Get();
}

void SkinPicker::SetActiveSkin(int i_Index) {
    if (i_Index < 0 || i_Index > m_SkinCount) return;
    for (auto& skin : m_Skins)
        if (skin) skin->SetActive(false);
    if (engine::GameObject* skin = m_Skins[size_t(i_Index)].Get()) skin->SetActive(true);
    m_ActiveSkin = i_Index;
    if (engine::GameObject* dummy = m_DummyModel.Get())
        dummy->SetActive(i_Index != kPlainSkinFirst && i_Index != kPlainSkinSecond);
}

// The upper bound is the number of skins: with three skins m_SkinCount is 2 and the call is
// Range(0, 3).
void SkinPicker::SetRandomSkin() { SetActiveSkin(engine::Random::Range(0, m_SkinCount + 1)); }

void SkinPicker::EjectRagdoll(engine::Transform* i_Parent) {
    GetTransform()->SetParent(i_Parent, true);
    // A running animator would keep posing the bones and fight the physics bodies.
    if (engine::Animator* animator = m_SkinAnimator.Get()) animator->SetEnabled(false);
    const float force = GameConfig::Instance()->GamePlay.GeneralParameters.RagdollEjectForce;
    for (auto& body : m_RadollParts) {
        if (!body) continue;
        // The driver's bodies ride kinematic in the car; thrown out they fall and tumble on their own.
        body->SetIsKinematic(false);
        body->SetVelocity(engine::Vector3::Zero());
        // VelocityChange ignores mass, so light and heavy body parts get the same upward speed. It
        // must follow the switch from kinematic, as a kinematic body does not respond to forces.
        body->AddForce(engine::Vector3::Up() * force, engine::eForceMode::VelocityChange);
    }
}

void SkinPicker::SetRefs(engine::SetRefsContext& i_Context) {
    std::vector<QuorvelSDKSlim::Shop::Skin*> skins;
    GetComponentsInChildren(skins, true);
    m_Skins.clear();
    for (auto* s : skins) m_Skins.emplace_back(s->GetGameObject());
    m_SkinCount = int(m_Skins.size()) - 1;
    if (m_Skins.empty()) i_Context.AddError("skin picker \"" + Name() + "\" has no Skin below it");
    // If several skins are active the last one wins; if none is, m_ActiveSkin keeps its value.
    for (int i = 0; i <= m_SkinCount; ++i)
        if (m_Skins[size_t(i)]->ActiveSelf()) m_ActiveSkin = i;
    m_SkinAnimator = GetComponentInChildren<engine::Animator>(true);
    std::vector<engine::Rigidbody*> bodies;
    GetComponentsInChildren(bodies, true);
    m_RadollParts.assign(bodies.begin(), bodies.end());
    m_DummyModel = i_Context.Optional(GetGameObject(), "DummyModel");
}
