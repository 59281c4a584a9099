/*
 * Binds a counter's text, icon and arrival point, accepting either of two object names for each,
 * and shows amounts through the shared ShowAmount.
 */
#include "collectables/CollectableContainer.h"

#include "engine/core/GameObject.h"
#include "engine/core/SetRefs.h"

namespace QuorvelSDKSlim::Collectable {

namespace {

engine::GameObject* Either(engine::SetRefsContext& c, engine::GameObject* root, const char* a, const char* b) {
    // The second name is looked up only when the first is absent, so the first wins if both exist.
    if (engine::GameObject* g = c.Optional(root, a)) return g;
    return c.Optional(root, b);
}

} // namespace

void CollectableContainer::SetRefs(engine::SetRefsContext& i_Context) {
    engine::GameObject* root = GetGameObject();
    engine::GameObject* text = Either(i_Context, root, "Collectable Text", "CoinText");
    engine::GameObject* icon = Either(i_Context, root, "Collectable Icon", "CoinIcon");
    engine::GameObject* target = Either(i_Context, root, "Collectable Move Target", "CoinMoveTarget");
    BindParts(text, icon, target);
    // Checked after BindParts, so that one error covers both a missing object and an object
    // without a Text.
    if (!m_CollectableText)
        i_Context.AddError("\"" + root->Name() +
                           "\": a counter needs \"Collectable Text\" or \"CoinText\" with a Text");
}

void CollectableContainer::SetCollectableValue(int i_Value, bool i_Pop) {
    ShowAmount(i_Value, m_IsHideBigNumbers, i_Pop);
}

} // namespace QuorvelSDKSlim::Collectable
