// The gameplay section of the game configuration: bots, indicators, general vehicle and combat tuning, and
// interactable objects. The record names keep their designers' spellings.
#pragma once
#include <cstdint>

#include "core/ReflectFwd.h"
#include "core/eHapticType.h"
#include "engine/core/Math.h"

class BotParameter {
public:
    /// Bots move and turn only when set.
    bool ShoutBotMove = false;
    float MovementSpeed = 200.0f;
    float MovementSpeedMultiplier = 0.0f;
    float RotationSpeed = 20.0f;
    float TorqueForce = 200.0f;
    /// Dot product above which a bot counts as facing its goal.
    float DotThreshold = 0.9f;
    /// Seconds of roaming before a bot searches for a target again.
    float FindTargetDelay = 10.0f;
    /// Fraction taken off every bot's drive speed.
    float SpeedReduction = 0.25f;
    /// Seconds a bot chases one target at most.
    float ChaseTargetMaxTime = 10.0f;
    float ObstacleDodgeRange = 5.0f;
    /// Damage a bot's saw deals to a part of the player's car per contact step.
    float BotPlayerDamage = 0.5f;

    static void Reflect(engine::FieldList<BotParameter>& f);
};

class IndicatorParamter {
public:
    /// Pixels kept between an off-screen indicator and the screen edge.
    float BoarderSize = 100.0f;
    /// Canvas units kept clear at the top of the screen (the level's title), so arrows stop below it.
    float TopBoarderSize = 0.0f;

    static void Reflect(engine::FieldList<IndicatorParamter>& f);
};

class GeneralParameter {
public:
    /// Half extents (x, z) of the arena area for random destinations and cannon targets.
    engine::Vector2 ArenaSize;
    float WheelRotationSpeed = 4.0f;
    /// Seconds a vehicle without its front or back part keeps going before it dies.
    float TimeBeforeSelfDealth = 0.0f;
    float DebrisDestroyTime = 1.0f;
    float ExtraDownForce = 5.0f;
    float RagdollEjectForce = 0.0f;
    /// Degrees of turning above which the tyre trail shows.
    float TireTrailAngle = 30.0f;
    float CarPartDamage = 1.0f;
    int CollectibleAmount = 10;
    float SpeedReductionWhenBeingHit = 0.5f;
    float SpeedReductionWhenDamaged = 0.2f;
    float SpeedReductionCasuingDamage = 0.2f;
    float m_RotationReductionWhenDamaged = 0.2f;
    bool DebugRay = false;
    float StartOffset = 0.0f;
    float RayLength = 0.0f;
    /// Physics layers the ground cast hits.
    uint32_t Mask = 0;
    float radius = 1.0f;
    eHapticType OnPlayerCausingDamage = eHapticType::Selection;
    eHapticType OnPlayerTakingDamage = eHapticType::Selection;
    eHapticType OnPlayerKill = eHapticType::Selection;
    /// Not read: the time manager keeps its own normal scale.
    float NormalTimeScale = 1.0f;
    float TargetTimeScale = 0.5f;
    /// Real seconds of slow motion.
    float TimeScaleDuration = 1.0f;
    bool ShouldLerp = false;
    float TimeScaleLerpSpeed = 1.0f;
    float PartPushForce = 10.0f;
    float PartPushTorque = 10.0f;
    /// A part being cut shakes this far (metres) around its place, for this long (seconds) after each bite.
    float PartHitShake = 0.0f;
    float PartHitShakeTime = 0.0f;
    /// The colour a part's paint turns towards as its health falls; alpha is how far it goes at no health.
    engine::Color PartDamageTint = engine::Color::Clear();
    /// A part breaking off swells by this fraction and settles back over PartPopTime seconds.
    float PartPopScale = 0.0f;
    float PartPopTime = 0.0f;
    float CameraShakeIntensity = 1.0f;
    float TimeBeforeNextCannonShot = 10.0f;
    /// Degrees (minimum, maximum) of the random launch angle.
    engine::Vector2 MinMaxAngle{60.0f, 80.0f};
    float CannonBaseRotationTime = 5.0f;
    float CannonTurrentRotationTime = 5.0f;
    bool UseCannonSpeed = false;
    bool UseLowAngle = false;
    float CannonBallSpeed = 0.0f;
    float ExplosionRadius = 2.0f;
    /// The number of the single physics layer explosions affect.
    int ExplosionMask = 0;
    float RollerBallTimeBeforeShot = 0.0f;
    float RollerBallForce = 0.0f;

    static void Reflect(engine::FieldList<GeneralParameter>& f);
};

class InteractableParameter {
public:
    float ExplosionForce = 0.0f;
    float DelayBeforeShrink = 1.0f;
    float ScaleDuration = 1.0f;

    static void Reflect(engine::FieldList<InteractableParameter>& f);
};

class GamePlayVariablesEditorBase {
public:
    BotParameter BotParamters;
    IndicatorParamter IndicatorParameters;
    GeneralParameter GeneralParameters;
    InteractableParameter InteractableParameters;
};

class GamePlayVariablesEditor : public GamePlayVariablesEditorBase {
public:
    static void Reflect(engine::FieldList<GamePlayVariablesEditor>& f);
};
