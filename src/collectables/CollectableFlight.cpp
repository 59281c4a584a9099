/*
 * Builds the tween sequences that carry one item rectangle from its launch place to an arrival
 * point, with the placing and measuring helpers around them. Each launch plays its own opening
 * steps and then hands over to AppendArrival, which ends on the target's size and world position.
 * Sizes and positions are measured when a sequence is built, so the item must already be parented
 * and placed by then.
 */
#include "collectables/CollectableFlight.h"

#include <algorithm>
#include <cmath>

#include "animators/UiTweens.h"
#include "collectables/CollectableManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace QuorvelSDKSlim::Collectable {

engine::TweenHandle DOSizeDelta(engine::RectTransform* i_Rect, engine::Vector2 i_End, float i_Seconds) {
    if (!i_Rect || !i_Rect->IsAlive()) return {};
    // Both lambdas keep the raw pointer, so they are valid only while the rectangle lives.
    return engine::Tween::To([i_Rect] { return i_Rect->SizeDelta(); },
                             [i_Rect](engine::Vector2 s) { i_Rect->SetSizeDelta(s); }, i_End, i_Seconds)
        .SetTarget(i_Rect);
}

engine::Vector2 PixelSize(const engine::RectTransform* i_Rect) {
    if (!i_Rect) return {};
    engine::Vector3 c[4];
    i_Rect->GetWorldCorners(c);
    // Corners 0 and 2 are taken as opposite ends of the diagonal, which gives the side lengths
    // only for an unrotated rectangle; fabs keeps them positive when a scale is mirrored.
    return {std::fabs(c[2].x - c[0].x), std::fabs(c[2].y - c[0].y)};
}

engine::Vector2 ToCanvasUnits(const engine::RectTransform* i_Rect, engine::Vector2 i_Pixels) {
    const engine::Canvas* canvas = i_Rect ? i_Rect->GetComponentInParent<engine::Canvas>(true) : nullptr;
    const float scale = canvas && canvas->ScaleFactor() > 0.0f ? canvas->ScaleFactor() : 1.0f;
    const engine::Vector3 lossy = i_Rect ? i_Rect->GetTransform()->LossyScale() : engine::Vector3::One();
    // Each axis falls back to the canvas factor when its lossy scale is near zero, which avoids
    // dividing by it. With a lossy scale of 1.5, 120 pixels become 80 units.
    const float sx = std::fabs(lossy.x) > 1e-6f ? std::fabs(lossy.x) : scale;
    const float sy = std::fabs(lossy.y) > 1e-6f ? std::fabs(lossy.y) : scale;
    // A screen-space canvas scales its whole tree, so the lossy scale is pixels per unit.
    return {i_Pixels.x / sx, i_Pixels.y / sy};
}

void PlaceOn(engine::RectTransform* i_Item, const engine::RectTransform* i_Origin) {
    if (!i_Item || !i_Origin) return;
    engine::Transform* item = i_Item->GetTransform();
    // The scale is reset before the size is converted, because the item's own scale is part of its
    // lossy scale. Under a parent scale of 1.5, a leftover 0.5 would turn 120 pixels into 160
    // units instead of 80.
    item->SetLocalScale(engine::Vector3::One());
    item->SetLocalRotation(engine::Quaternion::Identity());
    item->SetPosition(i_Origin->GetTransform()->Position());
    i_Item->SetSizeDelta(ToCanvasUnits(i_Item, PixelSize(i_Origin)));
}

void ParentItem(engine::Transform* i_Item, engine::RectTransform* i_Point) {
    engine::RectTransform* layer =
        CollectableManager::IsInstanceNull() ? nullptr : CollectableManager::Instance()->ItemLayer();
    engine::Transform* parent = layer ? layer->GetTransform() : (i_Point ? i_Point->GetTransform() : nullptr);
    // Has to come before PlaceOn, whose size conversion reads the scale the item inherits from its
    // parent.
    i_Item->SetParent(parent, false);
    if (auto* rect = i_Item->GetComponent<engine::RectTransform>()) rect->UpdateLayout();
}

namespace {

// The last step of both launches: to the arrival point's size and world position together.
void AppendArrival(engine::TweenHandle i_Sequence, engine::RectTransform* i_Item, const TweenData& i_Final,
                   const engine::RectTransform* i_Target) {
    // The target must not be null. Its size and position are read once here, so a target that
    // moves later is not followed.
    const engine::Vector2 size = ToCanvasUnits(i_Item, PixelSize(i_Target));
    const engine::Vector3 position = i_Target->GetTransform()->Position();
    i_Sequence.Append(DOSizeDelta(i_Item, size, i_Final.Duration).SetEase(i_Final.Ease));
    i_Sequence.Join(engine::DOMove(i_Item->GetTransform(), position, i_Final.Duration).SetEase(i_Final.Ease));
}

} // namespace

engine::TweenHandle LinearFlight(engine::RectTransform* i_Item, const SendLinearData& i_Data,
                                 const engine::RectTransform* i_Target) {
    engine::TweenHandle seq = engine::Tween::Sequence().SetTarget(i_Item);
    const float a = i_Data.InitialSizeDeltaAmount;
    seq.Append(DOSizeDelta(i_Item, {a, a}, i_Data.InitialSizeDeltaDuration).SetEase(i_Data.InitialSizeDeltaEase));
    // The offset is relative, so it shifts the item from where it was placed rather than moving it
    // to a fixed anchor position.
    seq.Join(ui::DOAnchorPos(i_Item, {i_Data.InitialMoveOffset.x, i_Data.InitialMoveOffset.y},
                             i_Data.InitialSizeDeltaDuration)
                 .SetRelative()
                 .SetEase(i_Data.InitialMoveEase));
    const float f = i_Data.FinalSizeDeltaAmount;
    // Only the size changes in this step; the item stays where the first move left it.
    seq.Append(DOSizeDelta(i_Item, {f, f}, i_Data.FinalSizeDeltaDuration).SetEase(i_Data.FinalSizeDeltaEase));
    AppendArrival(seq, i_Item, i_Data.FinalAnimData, i_Target);
    return seq;
}

engine::Vector2 BurstPoint(float i_Radius, float i_Thickness, bool i_IsLimitAngle, float i_Min, float i_Max) {
    const float angle = i_IsLimitAngle ? engine::Random::Range(i_Min, i_Max) : engine::Random::Range(0.0f, 360.0f);
    // A radius of 200 with thickness 0.25 draws from 150 to 200; thickness 0 stays on the rim and
    // 1 fills the disc.
    const float radius = engine::Random::Range(i_Radius * (1.0f - i_Thickness), i_Radius);
    const float rad = angle * engine::Mathf::Deg2Rad;
    return {radius * std::cos(rad), radius * std::sin(rad)};
}

engine::TweenHandle BurstFlight(engine::RectTransform* i_Item, const SendBurstData& i_Data,
                                const engine::RectTransform* i_Target) {
    // Drawn once per call, so items launched together spread out instead of sharing a path.
    const engine::Vector2 offset = BurstPoint(i_Data.BurstRadius, i_Data.RadiusThickness, i_Data.IsLimitAngle,
                                              i_Data.AngleLimitMin, i_Data.AngleLimitMax) +
                                   i_Data.BurstOffset;
    engine::TweenHandle seq = engine::Tween::Sequence().SetTarget(i_Item);
    const float b = i_Data.BurstSizeDeltaAmount;
    seq.Append(DOSizeDelta(i_Item, {b, b}, i_Data.BurstDuration).SetEase(i_Data.BurstSizeDeltaEase));
    seq.Join(ui::DOAnchorPos(i_Item, offset, i_Data.BurstDuration).SetRelative().SetEase(i_Data.BurstMoveEase));
    const float w = i_Data.WaitSizeDeltaAmount;
    // No move is joined here, so the item rests at its burst point while it resizes.
    seq.Append(DOSizeDelta(i_Item, {w, w}, i_Data.WaitSizeDeltaDuration).SetEase(i_Data.WaitSizeDeltaEase));
    AppendArrival(seq, i_Item, i_Data.FinalAnimData, i_Target);
    return seq;
}

int ReceiveItemCount(int i_Amount, int i_ItemCost, int i_MaxAmount) {
    // With cost 10 and maximum 6, an amount of 95 gives 9 and is capped to 6, while 3 gives 0 and
    // is raised to 1. A cost of 0 or less counts the amount itself.
    const int n = i_ItemCost > 0 ? i_Amount / i_ItemCost : i_Amount;
    if (n < 1) return 1;
    return std::min(n, std::max(1, i_MaxAmount));
}

} // namespace QuorvelSDKSlim::Collectable
