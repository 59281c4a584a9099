// The HUD section of the game configuration: how coins are stored, the currencies, and the coin animations.
#pragma once
#include <map>

#include "config/EarnObjectUIAnimData.h"
#include "core/CollectableData.h"
#include "core/ReflectFwd.h"
#include "core/eHapticType.h"
#include "engine/assets/Template.h"

/// Settings of the legacy coin-fly animation.
class EarnObjectData {
public:
    /// The legacy coin-fly animation per sender type; the Default entry stands in for missing ones.
    std::map<QuorvelSDKSlim::Animation::eCoinSenderType, QuorvelSDKSlim::Animation::EarnObjectUIAnimData>
        EarnObjectUIAnimData;
    bool IsPlayHapticsOnReceive = true;
    eHapticType ReceivedHaptics = eHapticType::Selection;
    eHapticType EarningCompleteHaptics = eHapticType::MediumImpact;
    /// Seconds between two receive haptics.
    float HapticsCooldown = 0.3f;

    /// The Default entry, or null.
    const QuorvelSDKSlim::Animation::EarnObjectUIAnimData* DefaultEarnObjectUIAnimData() const;

    static void Reflect(engine::FieldList<EarnObjectData>& f);
};

class HUDVariablesEditorBase {
public:
    /// Coins are kept as the collectable "Coin" instead of under the legacy key "CoinsAmount".
    bool IsUseCollectables = false;
    EarnObjectData EarnObject;
    std::map<QuorvelSDKSlim::Collectable::eCollectableType, QuorvelSDKSlim::Collectable::CollectableData>
        CollectableData;
    /// The animation configuration asset (send, receive, earn-message and haptic data), by asset name.
    engine::TemplateRef AnimationData;
};

class HUDVariablesEditor : public HUDVariablesEditorBase {
public:
    static void Reflect(engine::FieldList<HUDVariablesEditor>& f);
};
