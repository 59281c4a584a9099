// The tween paths shared by every flying currency item: the linear and burst launches to an arrival point, the
// receive burst around a counter, and the small UI helpers they are made of.
#pragma once
#include "config/AnimationData.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {
class RectTransform;
class Transform;
} // namespace engine

namespace QuorvelSDKSlim::Collectable {

/// The rectangle's size to (i_End) over `i_Seconds`, bound to it.
engine::TweenHandle DOSizeDelta(engine::RectTransform* i_Rect, engine::Vector2 i_End, float i_Seconds);
/// The rectangle's size on screen, pixels.
engine::Vector2 PixelSize(const engine::RectTransform* i_Rect);
/// A pixel size in the units of the canvas `i_Rect` is laid out in.
engine::Vector2 ToCanvasUnits(const engine::RectTransform* i_Rect, engine::Vector2 i_Pixels);
/// Places the item on the origin: its world position, its size on screen, scale 1, no rotation.
void PlaceOn(engine::RectTransform* i_Item, const engine::RectTransform* i_Origin);
/// Parents a taken item where flying items of the scene are drawn (above every screen when the currency manager
/// has its item layer), else under `i_Point` itself.
void ParentItem(engine::Transform* i_Item, engine::RectTransform* i_Point);

/// Steps 1-4 of the linear launch as one sequence bound to the item; completion is the caller's.
engine::TweenHandle LinearFlight(engine::RectTransform* i_Item, const SendLinearData& i_Data,
                                 const engine::RectTransform* i_Target);
/// The burst launch as one sequence bound to the item.
engine::TweenHandle BurstFlight(engine::RectTransform* i_Item, const SendBurstData& i_Data,
                                const engine::RectTransform* i_Target);
/// A random offset in the burst ring: angle in the limits (or all round), radius in the ring's thickness.
engine::Vector2 BurstPoint(float i_Radius, float i_Thickness, bool i_IsLimitAngle, float i_Min, float i_Max);
/// How many items an amount is shown by: amount / item cost, at least 1, at most `i_MaxAmount`.
int ReceiveItemCount(int i_Amount, int i_ItemCost, int i_MaxAmount);

} // namespace QuorvelSDKSlim::Collectable
