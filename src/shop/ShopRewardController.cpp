/*
 * Switches a panel between its simple group and its new-skin group. Enabling sets up both buttons
 * and starts with the simple group, a completed fill brings up the new-skin group, and the button
 * callbacks lead back. Disabling resets the buttons, so each showing sets them up again.
 */
#include "shop/ShopRewardController.h"

#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "widgets/ExtendedButton.h"
#include "widgets/ExtendedButton_RV.h"

namespace QuorvelSDKSlim::Shop {

void ShopRewardController::OnEnable() {
    if (auto* lose = m_LoseButton.Get()) lose->Setup([this] { showSimple(); });
    if (auto* get = m_GetButton.Get())
        get->Setup([](eRewardVideoCallResult) {}, [this] { showSimple(); }, [this] { showSimple(); }, kPlacement);
    // Runs on each enabling, so a new-skin group left visible by the last showing does not
    // reappear.
    showSimple();
}

void ShopRewardController::OnDisable() {
    // Set up afresh on the next showing.
    if (auto* lose = m_LoseButton.Get()) lose->ResetState();
    if (auto* get = m_GetButton.Get()) get->ResetState();
}

void ShopRewardController::OnFillComplete(float i_Progress) {
    // Progress below 1 changes nothing: 0.99 leaves the current group, and does not return to the
    // simple one.
    if (i_Progress >= 1.0f) showNewSkin();
}

bool ShopRewardController::IsNewSkinShown() const {
    const engine::GameObject* group = m_NewSkinGroup.Get();
    return group && group->ActiveSelf();
}

void ShopRewardController::showSimple() {
    if (auto* group = m_SimpleGroup.Get()) group->SetActive(true);
    if (auto* group = m_NewSkinGroup.Get()) group->SetActive(false);
}

void ShopRewardController::showNewSkin() {
    if (auto* group = m_SimpleGroup.Get()) group->SetActive(false);
    if (auto* group = m_NewSkinGroup.Get()) group->SetActive(true);
}

void ShopRewardController::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* root = GetGameObject();
    m_SimpleGroup = i_Context.Require(root, "Simple Group");
    m_NewSkinGroup = i_Context.Require(root, "New Skin Group");
    m_LoseButton = i_Context.Require<ExtendedButton>(root, "Lose Button");
    m_GetButton = i_Context.Require<ExtendedButton_RV>(root, "Get Button");
}

} // namespace QuorvelSDKSlim::Shop
