/*
 * Binds the coin counter's parts and keeps its number in step with the stored amount. While
 * enabled, the updater listens to the store's change event and passes each new amount through
 * SetCoins to the shared ShowAmount.
 */
#include "collectables/CoinContainer.h"

#include "core/ConfigFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/Text.h"
#include "storage/StorageManager.h"

namespace QuorvelSDKSlim::UI {

void CoinContainer::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* root = GetGameObject();
    // A missing text refuses the whole template, so only a found one is bound.
    engine::Text* text = i_Context.Require<engine::Text>(root, "CoinText");
    engine::GameObject* icon = i_Context.Optional(root, "CoinIcon");
    engine::GameObject* target = i_Context.Optional(root, "CoinMoveTarget");
    BindParts(text ? text->GetGameObject() : nullptr, icon, target);
}

// The fixed false turns off number shortening, whatever the amount.
void CoinContainer::SetCoins(int i_Value, bool i_Pop) { ShowAmount(i_Value, false, i_Pop); }

void CoinUpdater::OnEnable() {
    StorageManager::OnCoinsAmountChanged.Subscribe(this, &CoinUpdater::CoinsChanged);
    // Changes made while disabled did not reach this counter, so the current amount is read on
    // enabling, without a pop.
    SetCoins(StorageManager::Instance()->CoinsAmount(), false);
}

void CoinUpdater::OnDisable() { StorageManager::OnCoinsAmountChanged.Unsubscribe(this, &CoinUpdater::CoinsChanged); }

void CoinUpdater::CoinsChanged(int i_Value) { SetCoins(i_Value, AutoPopAnimation); }

void CoinUpdater::Reflect(engine::FieldList<CoinUpdater>& f) {
    Fields(f)("m_IsUseTextFormat", &CoinUpdater::m_IsUseTextFormat)("AutoPopAnimation", &CoinUpdater::AutoPopAnimation);
}

} // namespace QuorvelSDKSlim::UI
