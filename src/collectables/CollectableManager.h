// The currency service: knows the counter each currency flies to by default, sends currency from any screen or
// world point, shows earn messages in the world, and offers the layer flying items are drawn in.
#pragma once
#include <map>

#include "config/CollectableAnimTypes.h"
#include "core/ReflectFwd.h"
#include "core/Singleton.h"
#include "core/eCollectableType.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
} // namespace engine

namespace QuorvelSDKSlim::Collectable {

class CollectableUpdater;
class UniversalCollectableSender;

class CollectableManager : public Singleton<CollectableManager> {
public:
    /// Search the counters under m_DefaultCollectableParent instead of the HUD canvas.
    bool m_IsOverrideCollectableParent = false;
    /// The name of the scene object whose rectangle flying items are drawn in (a canvas above every screen, since
    /// the counters' own canvas lies below the end screens); empty or absent: items fly under their arrival point.
    std::string ItemLayerName = "Collectable Item Layer";

    /// The canvas on this object (world space, earn messages) and, once the scene has woken, the HUD's.
    void SetRefs(engine::SetRefsContext& i_Context) override;
    /// Finds the HUD, its counters and the item layer once every object has woken.
    void Start() override;

    /// The counter registered for the currency; null when there is none.
    CollectableUpdater* DefaultCollectableTarget(eCollectableType i_Type);
    engine::Canvas* HUDCanvas();
    engine::Canvas* WorldCanvas() const { return m_WorldCanvas.Get(); }
    /// Where flying items are parented; null when the scene has no item layer.
    engine::RectTransform* ItemLayer();
    /// Flies an amount from a point to the currency's counter: a world point is first turned into a screen point
    /// with the main camera.
    void SendCollectables(eCollectableType i_Type, int i_SendAmount, eCollectableSendAnimType i_AnimType,
                          engine::Vector3 i_Position, bool i_IsScreenSpace);
    /// A pooled "+amount" message with its icon and particles, rising at a world position.
    void ShowEarnMessage(eCollectableType i_Type, int i_EarnAmount, eCollectableEarnMessageAnimType i_AnimType,
                         engine::Vector3 i_WorldPosition);
    /// Wires the HUD canvas, the universal sender "Collectable Sender" and the table of default counters.
    void WireHud();

    void SetDefaultCollectableParent(engine::GameObject* i_Parent) { m_DefaultCollectableParent = i_Parent; }

    static void Reflect(engine::FieldList<CollectableManager>& f);

private:
    engine::Ref<engine::Canvas> m_HUDCanvas;
    engine::Ref<engine::Canvas> m_WorldCanvas;
    std::map<eCollectableType, engine::Ref<CollectableUpdater>> m_DefaultCollectableTargetDictionary;
    engine::Ref<UniversalCollectableSender> m_CollectableSender;
    engine::Ref<engine::GameObject> m_DefaultCollectableParent;
    engine::Ref<engine::RectTransform> m_ItemLayer;
    bool m_IsWired = false;
};

} // namespace QuorvelSDKSlim::Collectable

/// The "+amount" coin message over the arena where coins were just paid; nothing when the scene has no currency
/// service (the amount itself is credited by the caller).
void ShowCoinsEarned(int i_Amount, engine::Vector3 i_WorldPosition);
/// Shows the coins the fight pays (CoinsEarnedEvent) where they were earned, from now on (once is enough).
void ListenToCoinsEarned();
