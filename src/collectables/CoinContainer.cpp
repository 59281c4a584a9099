#include "collectables/CoinContainer.h"

#include "animators/Scaler.h"
#include "collectables/CollectableText.h"
#include "core/ConfigFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "storage/StorageManager.h"

namespace QuorvelSDKSlim::UI {

void CoinContainer::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* root = GetGameObject();
    m_CoinText = i_Context.Require<engine::Text>(root, "CoinText");
    if (m_CoinText) {
        m_TextScaler = m_CoinText->GetGameObject()->GetComponent<Scaler>();
        m_AuthoredText = m_CoinText->GetText();
    }
    if (engine::GameObject* icon = i_Context.Optional(root, "CoinIcon")) {
        m_CoinIcon = engine::EnsureRectTransform(icon);
        m_IconScaler = icon->GetComponent<Scaler>();
    }
    if (engine::GameObject* target = i_Context.Optional(root, "CoinMoveTarget"))
        m_CoinMoveTarget = engine::EnsureRectTransform(target);
}

void CoinContainer::SetCoins(int i_Value, bool i_Pop) {
    if (engine::Text* text = m_CoinText.Get())
        text->SetText(Collectable::CounterText(i_Value, m_IsUseTextFormat, false, m_TextFormat, m_AuthoredText));
    if (i_Pop) PopAnim();
}

void CoinContainer::PopAnim() {
    if (Scaler* scaler = m_IconScaler.Get()) {
        scaler->StopAnimation();
        scaler->StartAnimation();
    }
}

void CoinUpdater::OnEnable() {
    StorageManager::OnCoinsAmountChanged.Subscribe(this, &CoinUpdater::CoinsChanged);
    SetCoins(StorageManager::Instance()->CoinsAmount(), false);
}

void CoinUpdater::OnDisable() { StorageManager::OnCoinsAmountChanged.Unsubscribe(this, &CoinUpdater::CoinsChanged); }

void CoinUpdater::CoinsChanged(int i_Value) { SetCoins(i_Value, AutoPopAnimation); }

void CoinUpdater::Reflect(engine::FieldList<CoinUpdater>& f) {
    Fields(f)("m_IsUseTextFormat", &CoinContainer::m_IsUseTextFormat)("AutoPopAnimation",
                                                                      &CoinUpdater::AutoPopAnimation);
}

} // namespace QuorvelSDKSlim::UI
