#include "collectables/CollectableContainer.h"

#include "animators/Scaler.h"
#include "collectables/CollectableText.h"
#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace QuorvelSDKSlim::Collectable {

namespace {

engine::GameObject* Either(engine::SetRefsContext& c, engine::GameObject* root, const char* a, const char* b) {
    if (engine::GameObject* g = c.Optional(root, a)) return g;
    return c.Optional(root, b);
}

} // namespace

void CollectableContainer::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* root = GetGameObject();
    if (engine::GameObject* text = Either(i_Context, root, "Collectable Text", "CoinText")) {
        m_CollectableText = text->GetComponent<engine::Text>();
        m_TextScaler = text->GetComponent<Scaler>();
        if (m_CollectableText) m_AuthoredText = m_CollectableText->GetText();
    }
    if (engine::GameObject* icon = Either(i_Context, root, "Collectable Icon", "CoinIcon")) {
        m_CollectableIcon = engine::EnsureRectTransform(icon);
        m_IconScaler = icon->GetComponent<Scaler>();
    }
    if (engine::GameObject* target = Either(i_Context, root, "Collectable Move Target", "CoinMoveTarget"))
        m_MoveTarget = engine::EnsureRectTransform(target);
    if (!m_CollectableText)
        i_Context.AddError("\"" + root->Name() +
                           "\": a counter needs \"Collectable Text\" or \"CoinText\" with a Text");
}

void CollectableContainer::SetCollectableValue(int i_Value, bool i_Pop) {
    if (engine::Text* text = m_CollectableText.Get())
        text->SetText(CounterText(i_Value, m_IsUseTextFormat, m_IsHideBigNumbers, m_TextFormat, m_AuthoredText));
    if (i_Pop) popAnim();
}

void CollectableContainer::popAnim() {
    if (Scaler* scaler = m_IconScaler.Get()) {
        scaler->StopAnimation();
        scaler->StartAnimation();
    }
}

} // namespace QuorvelSDKSlim::Collectable
