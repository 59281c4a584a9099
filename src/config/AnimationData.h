// The currency animation asset: how sent currency flies (linear or burst), how counters burst on receiving it, how
// earn messages rise and fade, and the landing haptics. Loaded once from the asset the HUD section names; every
// lookup by a type missing from its table uses the table's Default entry.
#pragma once
#include <map>
#include <string>

#include "config/CollectableAnimTypes.h"
#include "core/FloatCurve.h"
#include "core/ReflectFwd.h"
#include "core/TweenData.h"
#include "core/eHapticType.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace QuorvelSDKSlim::Collectable {

/// A delay factor curve that is 1 everywhere.
FloatCurve ConstantOneCurve();

/// Shared by both send records: how many items a send splits into and the delay between launches.
class SendBaseData {
public:
    /// Send exactly SendAmount items; otherwise the count is amount / ItemCost, capped at MaxAmount.
    bool IsSpecificAmount = true;
    int SendAmount = 0;
    int ItemCost = 0;
    int MaxAmount = 0;
    /// Seconds between launches, times DelayCurve at i / count.
    float DelayBetween = 0.0f;
    FloatCurve DelayCurve = ConstantOneCurve();
};

class SendLinearData : public SendBaseData {
public:
    float InitialSizeDeltaAmount = 0.0f;
    float InitialSizeDeltaDuration = 0.0f;
    engine::eEase InitialSizeDeltaEase = engine::eEase::Linear;
    /// UI units; x and y are used.
    engine::Vector3 InitialMoveOffset;
    engine::eEase InitialMoveEase = engine::eEase::Linear;
    float FinalSizeDeltaAmount = 0.0f;
    float FinalSizeDeltaDuration = 0.0f;
    engine::eEase FinalSizeDeltaEase = engine::eEase::Linear;
    /// The flight to the counter: Duration and Ease are used.
    TweenData FinalAnimData;

    static void Reflect(engine::FieldList<SendLinearData>& f);
};

class SendBurstData : public SendBaseData {
public:
    float BurstRadius = 0.0f;
    engine::Vector2 BurstOffset;
    /// 0..1: the share of the radius the burst ring is thick.
    float RadiusThickness = 0.0f;
    bool IsLimitAngle = false;
    /// Degrees.
    float AngleLimitMin = 0.0f;
    float AngleLimitMax = 360.0f;
    float BurstDuration = 0.0f;
    float BurstSizeDeltaAmount = 0.0f;
    engine::eEase BurstMoveEase = engine::eEase::Linear;
    engine::eEase BurstSizeDeltaEase = engine::eEase::Linear;
    float WaitSizeDeltaAmount = 0.0f;
    engine::eEase WaitSizeDeltaEase = engine::eEase::Linear;
    float WaitSizeDeltaDuration = 0.0f;
    TweenData FinalAnimData;

    static void Reflect(engine::FieldList<SendBurstData>& f);
};

class SendAnimData {
public:
    enum class eAnimMode : int { Linear = 0, Burst = 1 };

    eAnimMode AnimMode = eAnimMode::Linear;
    SendLinearData LinearAnimMode;
    SendBurstData BurstAnimMode;

    static void Reflect(engine::FieldList<SendAnimData>& f);
};

/// The burst a counter plays where currency arrives; its items carry no value.
class ReceiveBurstData {
public:
    int ItemCost = 1;
    int MaxAmount = 15;
    float DelayBetween = 0.0f;
    FloatCurve DelayCurve = ConstantOneCurve();
    float BurstRadius = 0.0f;
    engine::Vector2 BurstOffset;
    float RadiusThickness = 0.0f;
    bool IsLimitAngle = false;
    float AngleLimitMin = 0.0f;
    float AngleLimitMax = 360.0f;
    float MoveDuration = 0.5f;
    engine::eEase MoveEase = engine::eEase::Linear;
    bool IsRotate = false;
    /// Degrees either way.
    float RotateOffsetMax = 0.0f;
    engine::eEase RotateEase = engine::eEase::Linear;
    bool IsScale = false;
    float FinalScale = 1.0f;
    engine::eEase ScaleEase = engine::eEase::Linear;
    bool IsFade = false;
    float FinalFadeValue = 0.0f;
    engine::eEase FadeEase = engine::eEase::Linear;

    static void Reflect(engine::FieldList<ReceiveBurstData>& f);
};

class ReceiveAnimData {
public:
    enum class eAnimMode : int { Burst = 0 };

    eAnimMode AnimMode = eAnimMode::Burst;
    eShowMode ShowMode = eShowMode::OnIncreaseAmount;
    bool IsPunchIconScale = true;
    ReceiveBurstData IncreaseAnimMode;
    ReceiveBurstData DecreaseAnimMode;

    static void Reflect(engine::FieldList<ReceiveAnimData>& f);
};

/// The rise of an earn message: a start pose, then Appear, Move and Disappear phases, each scaling, fading and
/// rising by its offset (world units) over its duration.
class SimpleTextAnimData {
public:
    bool IsShowPanel = false;
    bool IsShowText = true;
    engine::Color PanelColor = engine::Color::White();
    float StartScale = 0.0f;
    float StartFade = 0.0f;
    float StartOffset = 0.0f;
    float AppearDuration = 0.2f;
    float AppearScale = 1.0f;
    float AppearFade = 1.0f;
    float AppearOffset = 0.0f;
    engine::eEase AppearEase = engine::eEase::OutBack;
    float MoveDuration = 0.5f;
    float MoveScale = 1.0f;
    float MoveFade = 1.0f;
    float MoveOffset = 0.0f;
    engine::eEase MoveEase = engine::eEase::Linear;
    float DisappearDuration = 0.2f;
    float DisappearScale = 0.0f;
    float DisappearFade = 0.0f;
    float DisappearOffset = 0.0f;
    engine::eEase DisappearEase = engine::eEase::InSine;

    static void Reflect(engine::FieldList<SimpleTextAnimData>& f);
};

class EarnParticlesData {
public:
    float ItemCost = 1.0f;
    float MaxAmount = 10.0f;
    /// (min, max) seconds.
    engine::Vector2 ParticlesLifetime{0.5f, 1.0f};
    /// (min, max) factors of the currency's particle size.
    engine::Vector2 ParticlesSize{0.1f, 0.2f};
    /// (min, max) metres per second.
    engine::Vector2 Speed{2.0f, 4.0f};
    float SpawnConeAngle = 25.0f;
    float SpawnConeRadius = 0.1f;
    engine::Vector3 SpawnParticlesOffset;
    /// Seconds of real time.
    float SpawnDelay = 0.0f;

    static void Reflect(engine::FieldList<EarnParticlesData>& f);
};

class EarnMessageAnimData {
public:
    enum class eAnimMode : int { SimpleText = 0 };

    eAnimMode AnimMode = eAnimMode::SimpleText;
    SimpleTextAnimData SimpleTextAnimMode;
    float SizeMultiplier = 1.0f;
    bool IsSpawnParticles = false;
    EarnParticlesData Particles;

    static void Reflect(engine::FieldList<EarnMessageAnimData>& f);
};

class HapticsData {
public:
    bool IsPlayHapticsOnReceive = true;
    eHapticType ReceivedHaptics = eHapticType::Selection;
    eHapticType CompleteHaptics = eHapticType::MediumImpact;
    /// Seconds.
    float HapticsCooldown = 0.05f;

    static void Reflect(engine::FieldList<HapticsData>& f);
};

class AnimationData {
public:
    std::map<eCollectableSendAnimType, SendAnimData> SendAnim;
    std::map<eCollectableReceiveAnimType, ReceiveAnimData> ReceiveAnim;
    std::map<eCollectableEarnMessageAnimType, EarnMessageAnimData> EarnMessageAnim;
    HapticsData Haptics;

    /// Each table holds its Default entry.
    AnimationData();

    const SendAnimData& GetSendAnim(eCollectableSendAnimType i_Type) const;
    const ReceiveAnimData& GetReceiveAnim(eCollectableReceiveAnimType i_Type) const;
    const EarnMessageAnimData& GetEarnMessageAnim(eCollectableEarnMessageAnimType i_Type) const;

    /// The asset the HUD section names, loaded on first use (the built-in defaults when it names none). A bad asset,
    /// or a table without its Default entry, is an AssetError naming the file and the field.
    static const AnimationData& Current();
    /// Reads asset JSON text; `i_File` names it in errors.
    static AnimationData FromText(std::string_view i_Text, const std::string& i_File);
    /// Forgets the loaded asset (tests and a configuration change).
    static void ResetCurrent();

    static void Reflect(engine::FieldList<AnimationData>& f);
};

/// Registers the names data files use for the currency enumerations.
void RegisterCollectableEnumNames();

} // namespace QuorvelSDKSlim::Collectable
