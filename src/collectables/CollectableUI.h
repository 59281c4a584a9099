// One flying currency item, pooled: it is re-initialised every time it is taken, flies linearly or as a burst to
// an arrival point and credits its share to the store when it lands, or plays a value-less receive burst.
#pragma once
#include <functional>

#include "config/AnimationData.h"
#include "core/ReflectFwd.h"
#include "core/eCollectableType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
class RectTransform;
} // namespace engine

namespace QuorvelSDKSlim::Collectable {

class CollectableUI : public engine::Behaviour {
public:
    using MoveCompleteCallback = std::function<void(CollectableUI*)>;

    /// The share this item credits when it lands.
    int Value = 0;

    /// Binds its own image.
    void SetRefs(engine::SetRefsContext& i_Context) override;

    /// An item from the pool, parented for flight near `i_Point` and initialised from `i_Origin`; null when the pool
    /// has none.
    static CollectableUI* Take(engine::RectTransform* i_Point, const engine::RectTransform* i_Origin,
                               eCollectableType i_Type);

    /// Stops its animation and takes the origin's place and size, scale 1, no rotation, full opacity and the
    /// currency's sprite.
    void Initialize(const engine::RectTransform* i_Origin, eCollectableType i_Type);
    /// Flies to the target; on landing the store is credited with Value, the item goes back to its pool and the
    /// callback runs.
    void LaunchLinear(const SendLinearData& i_Data, const engine::RectTransform* i_Target,
                      MoveCompleteCallback i_Callback);
    void LaunchBurst(const SendBurstData& i_Data, const engine::RectTransform* i_Target,
                     MoveCompleteCallback i_Callback);
    /// Bursts out from where it is, then goes back to its pool; credits nothing.
    void PlayReceiveBurst(const ReceiveBurstData& i_Data);

    engine::RectTransform* Rect() const;
    engine::Image* GetImage() const { return m_Image.Get(); }
    eCollectableType CollectableType() const { return m_CollectableType; }
    engine::TweenHandle AnimSequence() const { return m_AnimSequence; }

    static void Reflect(engine::FieldList<CollectableUI>& f);

private:
    void OnLanded();
    void ReturnToPool();

    engine::Ref<engine::Image> m_Image;
    eCollectableType m_CollectableType = eCollectableType::Coin;
    MoveCompleteCallback m_MoveCompleteCallback;
    engine::TweenHandle m_AnimSequence;
};

} // namespace QuorvelSDKSlim::Collectable
