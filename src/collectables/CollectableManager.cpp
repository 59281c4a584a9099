/*
 * Looks up the scene objects that currency flights depend on and passes send and message requests
 * on to them. WireHud does all the HUD lookups; Start runs it, and an accessor or send that comes
 * earlier runs it on demand through m_IsWired. Earn messages take a separate path that needs only
 * the pool and the world canvas. The free functions at the end connect the coin event to that
 * path.
 */
#include "collectables/CollectableManager.h"

#include "core/CombatEvents.h"

#include <vector>

#include "collectables/CollectableEarnMessage.h"
#include "collectables/CollectableUpdater.h"
#include "collectables/UniversalCollectableSender.h"
#include "config/AnimationData.h"
#include "core/ConfigFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SetRefs.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/PoolManager.h"
#include "hud/HUDManager.h"

namespace QuorvelSDKSlim::Collectable {

void CollectableManager::SetRefs(engine::SetRefsContext&) {
    m_WorldCanvas = GetGameObject()->GetComponent<engine::Canvas>();
}

void CollectableManager::Start() {
    // The animation asset is read now, so a broken one stops the game at start naming its file and field rather
    // than in the middle of the first coin flight.
    AnimationData::Current();
    // Runs even if an earlier call has already wired, so the lookups are repeated and the counter
    // table is rebuilt at this point.
    WireHud();
}

void CollectableManager::WireHud() {
    // Raised before the lookups, so an accessor reached during them does not start the wiring
    // again. It also stays up when something is not found: the accessors then return null until
    // WireHud is called again.
    m_IsWired = true;
    if (!m_WorldCanvas) m_WorldCanvas = GetGameObject()->GetComponent<engine::Canvas>();
    // The HUD is another root of the scene here, so it is found as the HUD singleton rather than among siblings.
    HUDManager* hud = HUDManager::IsInstanceNull() ? GetGameObject()->GetScene()->FindObjectOfType<HUDManager>()
                                                   : HUDManager::Instance();
    m_HUDCanvas = hud ? hud->HUDCanvas() : nullptr;
    engine::GameObject* hudRoot = m_HUDCanvas ? m_HUDCanvas->GetGameObject() : nullptr;
    if (hudRoot)
        if (engine::GameObject* sender = hudRoot->FindDescendant("Collectable Sender"))
            m_CollectableSender = sender->GetComponent<UniversalCollectableSender>();

    std::vector<CollectableUpdater*> updaters;
    // The override needs both the flag and a parent; with the flag alone the HUD is searched.
    if (m_IsOverrideCollectableParent && m_DefaultCollectableParent)
        m_DefaultCollectableParent->GetComponentsInChildren(updaters, true);
    else if (hudRoot)
        hudRoot->GetComponentsInChildren(updaters, false);
    m_DefaultCollectableTargetDictionary.clear();
    // try_emplace keeps the first counter found for a currency and ignores later duplicates, so
    // the search order decides which one is the default.
    for (CollectableUpdater* u : updaters) m_DefaultCollectableTargetDictionary.try_emplace(u->CollectableType(), u);

    // Cleared first, so rewiring without a matching object leaves null and ParentItem falls back
    // to the arrival point.
    m_ItemLayer = nullptr;
    if (!ItemLayerName.empty())
        if (engine::GameObject* layer = GetGameObject()->GetScene()->Find(ItemLayerName))
            m_ItemLayer = layer->GetComponent<engine::RectTransform>();
}

CollectableUpdater* CollectableManager::DefaultCollectableTarget(eCollectableType i_Type) {
    if (!m_IsWired) WireHud();
    auto it = m_DefaultCollectableTargetDictionary.find(i_Type);
    // A null result is a valid answer: the sender then credits the shares directly instead of
    // flying them.
    return it == m_DefaultCollectableTargetDictionary.end() ? nullptr : it->second.Get();
}

engine::Canvas* CollectableManager::HUDCanvas() {
    if (!m_IsWired) WireHud();
    return m_HUDCanvas.Get();
}

engine::RectTransform* CollectableManager::ItemLayer() {
    if (!m_IsWired) WireHud();
    return m_ItemLayer.Get();
}

void CollectableManager::SendCollectables(eCollectableType i_Type, int i_SendAmount,
                                          eCollectableSendAnimType i_AnimType, engine::Vector3 i_Position,
                                          bool i_IsScreenSpace) {
    if (!m_IsWired) WireHud();
    UniversalCollectableSender* sender = m_CollectableSender.Get();
    // Without a sender, or without a main camera for a world point, the call ends here and no
    // amount is flown or credited.
    if (!sender) return;
    engine::Vector3 screen = i_Position;
    if (!i_IsScreenSpace) {
        engine::Camera* camera = engine::Camera::Main();
        if (!camera) return;
        screen = camera->WorldToScreenPoint(i_Position);
    }
    // Only x and y are passed on; the depth from the projection is dropped.
    sender->Send(i_Type, i_SendAmount, i_AnimType, {screen.x, screen.y}, nullptr);
}

void CollectableManager::ShowEarnMessage(eCollectableType i_Type, int i_EarnAmount,
                                         eCollectableEarnMessageAnimType i_AnimType, engine::Vector3 i_WorldPosition) {
    engine::GameObject* go = PoolManager::Instance()->DequeueObject(ePoolType::CollectableEarnMessage);
    if (!go) return;
    CollectableEarnMessage* message = go->GetComponent<CollectableEarnMessage>();
    if (!message) {
        // An object without the message component goes back to the pool it was taken from, so it
        // is not left dequeued and unused.
        PoolManager::Instance()->Queue(ePoolType::CollectableEarnMessage, go);
        return;
    }
    // Parenting comes before ShowMessage, so the world position is applied under the final parent.
    if (engine::Canvas* canvas = m_WorldCanvas.Get()) go->GetTransform()->SetParent(canvas->GetTransform(), false);
    go->SetActive(true);
    message->ShowMessage(i_Type, i_EarnAmount, i_AnimType, i_WorldPosition);
}

void CollectableManager::Reflect(engine::FieldList<CollectableManager>& f) {
    // The default parent is not listed; it comes through SetDefaultCollectableParent and takes
    // effect at the next WireHud.
    Fields(f)("DontDestroyLoad", &CollectableManager::DontDestroyLoad)(
        "m_IsOverrideCollectableParent",
        &CollectableManager::m_IsOverrideCollectableParent)("ItemLayerName", &CollectableManager::ItemLayerName);
}

} // namespace QuorvelSDKSlim::Collectable

void ListenToCoinsEarned() {
    // A function-local static is initialised once, so repeated calls register a single listener.
    static const bool once = [] {
        static const char owner = 0;
        // The lambda captures nothing and the manager is looked up at each event, so the listener
        // holds no pointer into a scene.
        CoinsEarnedEvent::Register(&owner,
                                   [](int i_Amount, engine::Vector3 i_Point) { ShowCoinsEarned(i_Amount, i_Point); });
        return true;
    }();
    (void)once;
}

void ShowCoinsEarned(int i_Amount, engine::Vector3 i_WorldPosition) {
    using namespace QuorvelSDKSlim::Collectable;
    if (CollectableManager::IsInstanceNull()) return;
    CollectableManager::Instance()->ShowEarnMessage(eCollectableType::Coin, i_Amount,
                                                    eCollectableEarnMessageAnimType::Default, i_WorldPosition);
}
