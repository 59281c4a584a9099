/*
 * Runs a currency item through one use: Take pulls it from the pool and resets it, a launch or a
 * receive burst animates it, and the end of that sequence queues it again. Value is not touched by
 * the reset, so a sender must set it before the item lands. Landing is the one path here that
 * credits the store, so a flight killed on the way credits nothing.
 */
#include "collectables/CollectableUI.h"

#include "animators/UiTweens.h"
#include "collectables/CollectableFlight.h"
#include "collectables/CollectableSprites.h"
#include "config/GameConfig.h"
#include "core/ConfigFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/PoolManager.h"
#include "storage/StorageManager.h"

namespace QuorvelSDKSlim::Collectable {

void CollectableUI::SetRefs(engine::SetRefsContext&) { m_Image = GetGameObject()->GetComponent<engine::Image>(); }

engine::RectTransform* CollectableUI::Rect() const { return GetGameObject()->GetComponent<engine::RectTransform>(); }

CollectableUI* CollectableUI::Take(engine::RectTransform* i_Point, const engine::RectTransform* i_Origin,
                                   eCollectableType i_Type) {
    engine::GameObject* go = PoolManager::Instance()->DequeueObject(ePoolType::CollectableUI);
    if (!go) return nullptr;
    CollectableUI* item = go->GetComponent<CollectableUI>();
    if (!item) {
        // An object without the component is handed back, and the caller gets null just as for an
        // empty pool.
        PoolManager::Instance()->Queue(ePoolType::CollectableUI, go);
        return nullptr;
    }
    // Must come before ParentItem and Initialize, because PlaceOn works on the rectangle that
    // Rect() looks up.
    engine::EnsureRectTransform(go);
    ParentItem(go->GetTransform(), i_Point);
    go->SetActive(true);
    item->Initialize(i_Origin, i_Type);
    return item;
}

void CollectableUI::Initialize(const engine::RectTransform* i_Origin, eCollectableType i_Type) {
    // A reused item may still carry tweens from its last use, so the sequence and then whatever
    // targets the rectangle, the transform or the image is killed before new values are written; a
    // survivor would overwrite them.
    m_AnimSequence.Kill();
    m_AnimSequence = {};
    engine::RectTransform* rect = Rect();
    engine::Tween::Kill(rect);
    engine::Tween::Kill(GetTransform());
    if (engine::Image* image = m_Image.Get()) {
        engine::Tween::Kill(image);
        engine::Color c = image->GetColor();
        // A receive burst may have faded the image to FinalFadeValue, so the opacity is restored
        // for the next use.
        c.a = 1.0f;
        image->SetColor(c);
        if (auto sprite = CollectableSprite(i_Type)) image->SetSprite(std::move(sprite));
    }
    m_CollectableType = i_Type;
    PlaceOn(rect, i_Origin);
}

void CollectableUI::LaunchLinear(const SendLinearData& i_Data, const engine::RectTransform* i_Target,
                                 MoveCompleteCallback i_Callback) {
    m_MoveCompleteCallback = std::move(i_Callback);
    m_AnimSequence = LinearFlight(Rect(), i_Data, i_Target).OnComplete([this] { OnLanded(); });
}

void CollectableUI::LaunchBurst(const SendBurstData& i_Data, const engine::RectTransform* i_Target,
                                MoveCompleteCallback i_Callback) {
    m_MoveCompleteCallback = std::move(i_Callback);
    m_AnimSequence = BurstFlight(Rect(), i_Data, i_Target).OnComplete([this] { OnLanded(); });
}

void CollectableUI::OnLanded() {
    StorageManager::Instance()->AddCollectable(m_CollectableType, Value);
    // The callback is moved to a local and the member cleared before the item is queued, so
    // nothing of this flight stays on the pooled object. The callback runs last, when the amount
    // is already credited and the item already queued.
    MoveCompleteCallback callback = std::move(m_MoveCompleteCallback);
    m_MoveCompleteCallback = nullptr;
    ReturnToPool();
    if (callback) callback(this);
}

void CollectableUI::PlayReceiveBurst(const ReceiveBurstData& i_Data) {
    m_MoveCompleteCallback = nullptr;
    engine::RectTransform* rect = Rect();
    const engine::Vector2 offset = BurstPoint(i_Data.BurstRadius, i_Data.RadiusThickness, i_Data.IsLimitAngle,
                                              i_Data.AngleLimitMin, i_Data.AngleLimitMax) +
                                   i_Data.BurstOffset;
    engine::TweenHandle seq = engine::Tween::Sequence().SetTarget(this);
    // The offset is added to the current position because the tween is relative. The optional
    // tweens are joined to it and share MoveDuration, so scale, fade and turn run alongside the
    // move.
    seq.Append(ui::DOAnchorPos(rect, offset, i_Data.MoveDuration).SetRelative().SetEase(i_Data.MoveEase));
    if (i_Data.IsScale)
        seq.Join(engine::DOScale(GetTransform(), i_Data.FinalScale, i_Data.MoveDuration).SetEase(i_Data.ScaleEase));
    if (i_Data.IsFade && m_Image) {
        engine::Image* image = m_Image.Get();
        seq.Join(engine::Tween::To([image] { return image->GetColor().a; },
                                   [image](float a) {
                                       engine::Color c = image->GetColor();
                                       c.a = a;
                                       image->SetColor(c);
                                   },
                                   i_Data.FinalFadeValue, i_Data.MoveDuration)
                     .SetTarget(image)
                     .SetEase(i_Data.FadeEase));
    }
    if (i_Data.IsRotate) {
        // A RotateOffsetMax of 90 gives a random turn between -90 and 90 about z, added to the
        // current rotation.
        const float turn = engine::Random::Range(-i_Data.RotateOffsetMax, i_Data.RotateOffsetMax);
        seq.Join(engine::DOLocalRotate(GetTransform(), {0.0f, 0.0f, turn}, i_Data.MoveDuration)
                     .SetRelative()
                     .SetEase(i_Data.RotateEase));
    }
    m_AnimSequence = seq.OnComplete([this] { ReturnToPool(); });
}

void CollectableUI::ReturnToPool() {
    m_AnimSequence = {};
    PoolManager::Instance()->Queue(ePoolType::CollectableUI, GetGameObject());
}

void CollectableUI::Reflect(engine::FieldList<CollectableUI>&) {}

} // namespace QuorvelSDKSlim::Collectable
