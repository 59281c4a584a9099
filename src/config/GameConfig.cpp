/*
 * Builds the whole game configuration from JSON. FromText and LoadAsset register the enumeration
 * names, create a GameConfig with its defaults and hand it to the record reader, which follows the
 * Reflect lists from the root down through each section. A Reflect function only describes fields,
 * pairing a data key with a member and sometimes a range. Values with more than one accepted form,
 * or with a rule of their own, go through Custom readers instead. Failures are reported through
 * the ReadContext, which tracks the position in the data.
 */
#include "config/GameConfig.h"

#include <cstdint>

#include "config/ConfigEnumNames.h"
#include "core/ConfigFields.h"
#include "engine/assets/Assets.h"

using engine::Json;
using engine::ReadContext;

namespace {

// A layer mask: a whole number (the bit set) or a list of layer numbers 0 to 31.
void ReadLayerMask(const Json& j, uint32_t& o, ReadContext& c) {
    // The number form gives the bits directly: 9 means layers 0 and 3.
    if (j.is_number_integer()) {
        // Read as 64 bits so the range test sees the real value. Narrowed first, 4294967296 would
        // wrap to 0 and -1 would become a full mask.
        const int64_t v = j.get<int64_t>();
        if (v < 0 || v > int64_t(UINT32_MAX)) c.Fail("a layer mask must be 0 to 4294967295");
        o = uint32_t(v);
        return;
    }
    if (!j.is_array()) c.Fail("expected a layer mask (a whole number or a list of layer numbers)");
    // Collected in a local and stored after the loop, so o never holds half a list. An empty list
    // gives 0, which selects no layer.
    uint32_t mask = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        // Keeps the element index in the context until this iteration ends, so a failure can point
        // at the entry that caused it.
        ReadContext::Scope s(c, i);
        int layer = 0;
        engine::ReadValue(j[i], layer, c);
        // The shift below needs this range: shifting a 32-bit value by 32 or more is undefined, as
        // is shifting by a negative count.
        if (layer < 0 || layer > 31) c.Fail("a layer number must be 0 to 31");
        // Combining with OR makes order and repeats irrelevant: [0, 3], [3, 0] and [0, 3, 3] all
        // give 1 | 8 = 9.
        mask |= 1u << layer;
    }
    o = mask;
}

// Zoom flags: one name or a list of names (an empty list for none).
void ReadZoomType(const Json& j, eCameraZoomType& o, ReadContext& c) {
    // A single name takes the ordinary enumeration path and needs the names from
    // RegisterConfigEnumNames.
    if (j.is_string()) return engine::ReadValue(j, o, c);
    if (!j.is_array()) c.Fail("expected a zoom name or a list of zoom names");
    // Gathers the bits as a plain integer because a scoped enumeration has no built-in OR.
    // ["Dolly", "Perspective"] gives 1 | 4 = 5, and an empty list leaves 0, for which Zooms is
    // false with each type.
    uint8_t flags = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        ReadContext::Scope s(c, i);
        eCameraZoomType one{};
        engine::ReadValue(j[i], one, c);
        flags |= uint8_t(one);
    }
    // The result may be a combination with no enumerator of its own, such as 5. That is valid
    // because the enumeration has a fixed underlying type.
    o = eCameraZoomType(flags);
}

} // namespace

// Has external linkage, unlike the two readers above, which serve only the Custom fields of this
// file.
void ReadValue(const Json& j, Vector2Int& o, ReadContext& c) {
    // The exact size is required, so a missing or extra number is an error and the fixed loop
    // below cannot run past the end.
    if (!j.is_array() || j.size() != 2) c.Fail("expected [x, y] whole numbers");
    for (size_t i = 0; i < 2; ++i) {
        ReadContext::Scope s(c, i);
        // Index 0 goes to x and index 1 to y, so [15, 30] in LowFPSValues gives x = 15, the value
        // SetEmulateLowFPS uses as its target.
        engine::ReadValue(j[i], i == 0 ? o.x : o.y, c);
    }
}

void JoystickData::Reflect(engine::FieldList<JoystickData>& f) {
    Fields(f)("IsShowVisuals", &JoystickData::IsShowVisuals)("IsStatic", &JoystickData::IsStatic)(
        "IsResetDirection", &JoystickData::IsResetDirection)("Radius", &JoystickData::Radius)(
        "HandleRadiusMultiplier", &JoystickData::HandleRadiusMultiplier);
}

void InputVariablesEditor::Reflect(engine::FieldList<InputVariablesEditor>& f) {
    using T = InputVariablesEditor;
    // Joystick is a nested record, read through the list above.
    Fields(f)("DragSensitivity", &T::DragSensitivity)("IsUseJoystick", &T::IsUseJoystick)("Joystick", &T::Joystick);
}

void DebugVariablesEditor::Reflect(engine::FieldList<DebugVariablesEditor>& f) {
    using T = DebugVariablesEditor;
    // The switches are protected in the base class, so their addresses must be taken through T;
    // naming the base here would not compile. Reading writes the members directly and bypasses the
    // setters, so loading m_EmulateLowFPS does not itself change the target frame rate. The m_
    // prefix is part of the data keys.
    Fields(f)("m_DebugMode", &T::m_DebugMode)("m_GodMode", &T::m_GodMode)("m_EmulateLowFPS", &T::m_EmulateLowFPS)(
        "LowFPSValues", &T::LowFPSValues)("ScreenOutlineDiagram", &T::ScreenOutlineDiagram)(
        "m_ShowFPSCounter", &T::m_ShowFPSCounter)("m_FPSCounterPrefab", &T::m_FPSCounterPrefab)(
        "m_ShowGameLoopButtons", &T::m_ShowGameLoopButtons)("m_GameLoopButtonsPrefab", &T::m_GameLoopButtonsPrefab)(
        "m_ShowMediationTester", &T::m_ShowMediationTester)("m_MediationTesterPrefab", &T::m_MediationTesterPrefab);
}

void BotParameter::Reflect(engine::FieldList<BotParameter>& f) {
    using T = BotParameter;
    Fields(f)("ShoutBotMove", &T::ShoutBotMove)("MovementSpeed", &T::MovementSpeed)(
        "MovementSpeedMultiplier", &T::MovementSpeedMultiplier)("RotationSpeed", &T::RotationSpeed)(
        "TorqueForce", &T::TorqueForce)("DotThreshold", &T::DotThreshold)("FindTargetDelay", &T::FindTargetDelay)(
        "SpeedReduction", &T::SpeedReduction)("ChaseTargetMaxTime", &T::ChaseTargetMaxTime)(
        "ObstacleDodgeRange", &T::ObstacleDodgeRange)("BotPlayerDamage", &T::BotPlayerDamage);
}

void IndicatorParamter::Reflect(engine::FieldList<IndicatorParamter>& f) {
    // Field returns the list, which is what lets the calls chain.
    f.Field("BoarderSize", &IndicatorParamter::BoarderSize).Field("TopBoarderSize", &IndicatorParamter::TopBoarderSize);
}

void GeneralParameter::Reflect(engine::FieldList<GeneralParameter>& f) {
    using T = GeneralParameter;
    // The strings are the keys data must use and are independent of the member names, so renaming
    // a member is harmless but editing a string breaks existing data. CollectibleAmount is the one
    // field in this list with a range.
    Fields(f)("ArenaSize", &T::ArenaSize)("WheelRotationSpeed", &T::WheelRotationSpeed)(
        "TimeBeforeSelfDealth", &T::TimeBeforeSelfDealth)("DebrisDestroyTime", &T::DebrisDestroyTime)(
        "ExtraDownForce", &T::ExtraDownForce)("RagdollEjectForce", &T::RagdollEjectForce)("TireTrailAngle",
                                                                                          &T::TireTrailAngle)(
        "CarPartDamage", &T::CarPartDamage)("CollectibleAmount", &T::CollectibleAmount, 0,
                                            1000000)("SpeedReductionWhenBeingHit", &T::SpeedReductionWhenBeingHit)(
        "SpeedReductionWhenDamaged", &T::SpeedReductionWhenDamaged)("SpeedReductionCasuingDamage",
                                                                    &T::SpeedReductionCasuingDamage)(
        "m_RotationReductionWhenDamaged", &T::m_RotationReductionWhenDamaged)("DebugRay", &T::DebugRay)(
        "StartOffset", &T::StartOffset)("RayLength", &T::RayLength)("radius", &T::radius)(
        "OnPlayerCausingDamage", &T::OnPlayerCausingDamage)("OnPlayerTakingDamage", &T::OnPlayerTakingDamage)(
        "OnPlayerKill", &T::OnPlayerKill)("NormalTimeScale", &T::NormalTimeScale)(
        "TargetTimeScale", &T::TargetTimeScale)("TimeScaleDuration", &T::TimeScaleDuration)(
        "ShouldLerp", &T::ShouldLerp)("TimeScaleLerpSpeed", &T::TimeScaleLerpSpeed)("PartPushForce", &T::PartPushForce)(
        "PartPushTorque", &T::PartPushTorque)("PartHitShake", &T::PartHitShake)("PartHitShakeTime",
                                                                                &T::PartHitShakeTime)(
        "PartDamageTint", &T::PartDamageTint)("PartPopScale", &T::PartPopScale)("PartPopTime", &T::PartPopTime)(
        "CameraShakeIntensity", &T::CameraShakeIntensity)("TimeBeforeNextCannonShot", &T::TimeBeforeNextCannonShot)(
        "MinMaxAngle", &T::MinMaxAngle)("CannonBaseRotationTime", &T::CannonBaseRotationTime)(
        "CannonTurrentRotationTime", &T::CannonTurrentRotationTime)("UseCannonSpeed", &T::UseCannonSpeed)(
        "UseLowAngle", &T::UseLowAngle)("CannonBallSpeed", &T::CannonBallSpeed)("ExplosionRadius", &T::ExplosionRadius)(
        "ExplosionMask", &T::ExplosionMask)("RollerBallTimeBeforeShot",
                                            &T::RollerBallTimeBeforeShot)("RollerBallForce", &T::RollerBallForce);
    // Custom lets data give the mask in either form ReadLayerMask accepts, so 9 and [0, 3] store
    // the same value.
    f.Custom("Mask", [](T& o, const Json& j, ReadContext& c) { ReadLayerMask(j, o.Mask, c); });
}

void InteractableParameter::Reflect(engine::FieldList<InteractableParameter>& f) {
    using T = InteractableParameter;
    Fields(f)("ExplosionForce", &T::ExplosionForce)("DelayBeforeShrink", &T::DelayBeforeShrink)("ScaleDuration",
                                                                                                &T::ScaleDuration);
}

void GamePlayVariablesEditor::Reflect(engine::FieldList<GamePlayVariablesEditor>& f) {
    using T = GamePlayVariablesEditor;
    // Each group is a nested record with its own list, so a new setting belongs in the group's
    // Reflect, not here.
    Fields(f)("BotParamters", &T::BotParamters)("IndicatorParameters", &T::IndicatorParameters)(
        "GeneralParameters", &T::GeneralParameters)("InteractableParameters", &T::InteractableParameters);
}

void LevelsVariablesEditor::Reflect(engine::FieldList<LevelsVariablesEditor>& f) {
    // A run needs a level to play, and every level of the list is checked at load.
    f.Custom("Levels", [](LevelsVariablesEditor& o, const engine::Json& j, engine::ReadContext& c) {
        // The entries are read before the count is tested, so a bad entry is reported ahead of a
        // bad length.
        engine::ReadValue(j, o.Levels, c);
        if (o.Levels.empty()) c.Fail("the level list is empty");
        // Exactly 1000 levels still pass; 1001 fail.
        if (o.Levels.size() > 1000) c.Fail("more than 1000 levels");
    });
}

// Once the qualified name has been given, lookup happens inside the class, so the parameter list
// and body can write CollectableData without its namespace.
void QuorvelSDKSlim::Collectable::CollectableData::Reflect(engine::FieldList<CollectableData>& f) {
    using T = CollectableData;
    Fields(f)("InitialValue", &T::InitialValue)("CollectableSprite", &T::CollectableSprite)(
        "ParticlesMaterial", &T::ParticlesMaterial)("ParticlesSize", &T::ParticlesSize)("Type", &T::Type);
}

void EarnObjectData::Reflect(engine::FieldList<EarnObjectData>& f) {
    using T = EarnObjectData;
    // The first member shares its name with a type. Going through T:: picks the member.
    Fields(f)("EarnObjectUIAnimData", &T::EarnObjectUIAnimData)("IsPlayHapticsOnReceive", &T::IsPlayHapticsOnReceive)(
        "ReceivedHaptics", &T::ReceivedHaptics)("EarningCompleteHaptics",
                                                &T::EarningCompleteHaptics)("HapticsCooldown", &T::HapticsCooldown);
}

void HUDVariablesEditor::Reflect(engine::FieldList<HUDVariablesEditor>& f) {
    using T = HUDVariablesEditor;
    Fields(f)("IsUseCollectables", &T::IsUseCollectables)("EarnObject", &T::EarnObject)(
        "CollectableData", &T::CollectableData)("AnimationData", &T::AnimationData);
}

void GDPRData::TextData::Reflect(engine::FieldList<TextData>& f) {
    using T = TextData;
    Fields(f)("TitleText", &T::TitleText)("TermsOfServiceLinkText", &T::TermsOfServiceLinkText)(
        "PrivacyPolicyLinkText", &T::PrivacyPolicyLinkText)("AgreeConditionText", &T::AgreeConditionText)(
        "AcceptButtonText", &T::AcceptButtonText);
}

void GDPRData::Reflect(engine::FieldList<GDPRData>& f) {
    using T = GDPRData;
    // Text is the nested TextData record, so its strings sit one level deeper in the data than the
    // two URLs.
    Fields(f)("IsGDPRRequired", &T::IsGDPRRequired)("PrivacyPolicyURL", &T::PrivacyPolicyURL)(
        "TermsOfServiceURL", &T::TermsOfServiceURL)("Text", &T::Text);
}

void MenuVariablesEditor::Reflect(engine::FieldList<MenuVariablesEditor>& f) {
    using T = MenuVariablesEditor;
    // Nothing in this list has a range, so durations and scales are not limited here. GDPR is a
    // nested record.
    Fields(f)("UseScreenSettings", &T::UseScreenSettings)("OpenLevelFailedScreenAfterReviveScreen",
                                                          &T::OpenLevelFailedScreenAfterReviveScreen)(
        "TimeToShowNoThanks", &T::TimeToShowNoThanks)("ShowNoThanksDuration", &T::ShowNoThanksDuration)(
        "ShowNoThanksEase", &T::ShowNoThanksEase)("RV_NeedleRotationDuration", &T::RV_NeedleRotationDuration)(
        "RV_NeedleRotationEase", &T::RV_NeedleRotationEase)("RV_ButtonBlockDuration", &T::RV_ButtonBlockDuration)(
        "ExtendedButtonCanDoScaleAnim", &T::ExtendedButtonCanDoScaleAnim)("ExtendedButtonCanDoHaptics",
                                                                          &T::ExtendedButtonCanDoHaptics)(
        "ExtendedButtonScaleAnimType", &T::ExtendedButtonScaleAnimType)("ExtendedButtonPunchScale",
                                                                        &T::ExtendedButtonPunchScale)(
        "ExtendedButtonPunchScaleDuration", &T::ExtendedButtonPunchScaleDuration)("ExtendedButtonPunchScaleVibrato",
                                                                                  &T::ExtendedButtonPunchScaleVibrato)(
        "ExtendedButtonPunchScaleElasticity",
        &T::ExtendedButtonPunchScaleElasticity)("ExtendedButtonPunchScaleEaseIn", &T::ExtendedButtonPunchScaleEaseIn)(
        "ExtendedButtonPunchScaleEaseOut",
        &T::ExtendedButtonPunchScaleEaseOut)("TimeToAllowRevive", &T::TimeToAllowRevive)("GDPR", &T::GDPR)(
        "ScreenFadeInDuration", &T::ScreenFadeInDuration)("ScreenFadeOutDuration", &T::ScreenFadeOutDuration);
}

void PlayerVariablesEditor::Reflect(engine::FieldList<PlayerVariablesEditor>& f) {
    using T = PlayerVariablesEditor;
    Fields(f)("MovementSpeed", &T::MovementSpeed)("MovementSpeedMultiplier", &T::MovementSpeedMultiplier)(
        "RotationSpeed", &T::RotationSpeed)("TorqueForce", &T::TorqueForce)("DotThreshold", &T::DotThreshold)(
        "PlayerSlowDownOnTakingDamage", &T::PlayerSlowDownOnTakingDamage)("PlayerSlowOnGivingDamage",
                                                                          &T::PlayerSlowOnGivingDamage)(
        "PlayerSlowDownWhenDamaged", &T::PlayerSlowDownWhenDamaged)("PlayerRotationSlowDownWhenDamaged",
                                                                    &T::PlayerRotationSlowDownWhenDamaged)(
        "PlayerRotationSlowDownWhenGivingDamaged", &T::PlayerRotationSlowDownWhenGivingDamaged);
}

void CameraZoomData::Reflect(engine::FieldList<CameraZoomData>& f) {
    // One list serves all three zooms, so the unit of Limits depends on the owner: a distance
    // offset for ZoomDolly, a size for ZoomOrtho, degrees for ZoomPerspective.
    Fields(f)("Sensitivity", &CameraZoomData::Sensitivity)("Limits", &CameraZoomData::Limits);
}

void CameraVariablesEditor::Reflect(engine::FieldList<CameraVariablesEditor>& f) {
    using T = CameraVariablesEditor;
    // An ordinary enumeration field would take one name, while the pinch may drive several zooms
    // at once, hence the custom reader.
    f.Custom("ZoomType", [](T& o, const Json& j, ReadContext& c) { ReadZoomType(j, o.ZoomType, c); });
    Fields(f)("ZoomDolly", &T::ZoomDolly)("ZoomOrtho", &T::ZoomOrtho)("ZoomPerspective", &T::ZoomPerspective);
}

// GameConfig lists Haptics as a section, so the type needs a Reflect even though it registers no
// fields.
void HapticsVariablesEditor::Reflect(engine::FieldList<HapticsVariablesEditor>&) {}

void SoundListenerParameters::Reflect(engine::FieldList<SoundListenerParameters>& f) {
    using T = SoundListenerParameters;
    // The two trailing numbers are the lowest and highest value. FullLevelDistance starts at 0.01,
    // which keeps it above zero, while the levels may be exactly 0.
    Fields(f)("FullLevelDistance", &T::FullLevelDistance, 0.01f, 1000.0f)("Rolloff", &T::Rolloff, 0.0f, 100.0f)(
        "MinLevel", &T::MinLevel, 0.0f, 1.0f)("PanWidth", &T::PanWidth, 0.0f, 1.0f);
}

void EngineSoundParameters::Reflect(engine::FieldList<EngineSoundParameters>& f) {
    using T = EngineSoundParameters;
    // Pitches run from 0.05 to 8 here and in the other sound records, so they stay positive.
    // MaxBotEngines is a count with whole-number limits, and 0 is allowed.
    Fields(f)("TopSpeed", &T::TopSpeed, 0.01f, 1000.0f)("IdlePitch", &T::IdlePitch, 0.05f, 8.0f)(
        "TopPitch", &T::TopPitch, 0.05f, 8.0f)("PlayerIdleLevel", &T::PlayerIdleLevel, 0.0f, 1.0f)(
        "PlayerTopLevel", &T::PlayerTopLevel, 0.0f, 1.0f)("BotIdleLevel", &T::BotIdleLevel, 0.0f, 1.0f)(
        "BotTopLevel", &T::BotTopLevel, 0.0f, 1.0f)("BotMaxLevel", &T::BotMaxLevel, 0.0f,
                                                    1.0f)("MaxBotEngines", &T::MaxBotEngines, 0, 16);
}

void WhistleSoundParameters::Reflect(engine::FieldList<WhistleSoundParameters>& f) {
    using T = WhistleSoundParameters;
    // Each range applies to one field alone; the order of HighPitch and LowPitch is not compared
    // here.
    Fields(f)("Level", &T::Level, 0.0f, 1.0f)("HighPitch", &T::HighPitch, 0.05f, 8.0f)(
        "LowPitch", &T::LowPitch, 0.05f, 8.0f)("FallSpeed", &T::FallSpeed, 0.01f, 1000.0f);
}

void RollSoundParameters::Reflect(engine::FieldList<RollSoundParameters>& f) {
    using T = RollSoundParameters;
    // FullSpeed must be at least 0.01, but MinSpeed may be 0.
    Fields(f)("Level", &T::Level, 0.0f, 1.0f)("FullSpeed", &T::FullSpeed, 0.01f, 1000.0f)(
        "MinSpeed", &T::MinSpeed, 0.0f, 1000.0f)("SlowPitch", &T::SlowPitch, 0.05f, 8.0f)("FastPitch", &T::FastPitch,
                                                                                          0.05f, 8.0f);
}

void SoundEffectLevels::Reflect(engine::FieldList<SoundEffectLevels>& f) {
    using T = SoundEffectLevels;
    // Levels span 0 to 1 and the Gap fields 0 to 10. CoinTick has no gap; it has a pitch step and
    // a maximum pitch instead. A new effect needs its level, and its gap if it has one, added here
    // before data can set them.
    Fields(f)("Hit", &T::Hit, 0.0f, 1.0f)("HitGap", &T::HitGap, 0.0f, 10.0f)("PartBreak", &T::PartBreak, 0.0f, 1.0f)(
        "PartBreakGap", &T::PartBreakGap, 0.0f, 10.0f)("Explosion", &T::Explosion, 0.0f, 1.0f)(
        "ExplosionGap", &T::ExplosionGap, 0.0f, 10.0f)("CannonShot", &T::CannonShot, 0.0f,
                                                       1.0f)("CannonShotGap", &T::CannonShotGap, 0.0f, 10.0f)(
        "Blast", &T::Blast, 0.0f, 1.0f)("BlastGap", &T::BlastGap, 0.0f, 10.0f)("SpikeHit", &T::SpikeHit, 0.0f, 1.0f)(
        "SpikeHitGap", &T::SpikeHitGap, 0.0f, 10.0f)("PickupBreak", &T::PickupBreak, 0.0f, 1.0f)(
        "PickupBreakGap", &T::PickupBreakGap, 0.0f, 10.0f)("CoinEarned", &T::CoinEarned, 0.0f, 1.0f)(
        "CoinEarnedGap", &T::CoinEarnedGap, 0.0f, 10.0f)("CoinTick", &T::CoinTick, 0.0f, 1.0f)(
        "CoinTickPitchStep", &T::CoinTickPitchStep, 0.0f, 1.0f)("CoinTickMaxPitch", &T::CoinTickMaxPitch, 0.05f, 8.0f)(
        "DialTick", &T::DialTick, 0.0f, 1.0f)("Stinger", &T::Stinger, 0.0f, 1.0f);
}

void MusicDuckParameters::Reflect(engine::FieldList<MusicDuckParameters>& f) {
    using T = MusicDuckParameters;
    // Attack and Release may be 0.
    Fields(f)("Level", &T::Level, 0.0f, 1.0f)("Attack", &T::Attack, 0.0f, 10.0f)("Release", &T::Release, 0.0f, 10.0f);
}

void SoundVariablesEditor::Reflect(engine::FieldList<SoundVariablesEditor>& f) {
    using T = SoundVariablesEditor;
    // MaxVoices starts at 1, so the configuration cannot ask for no voices at all. The other
    // entries are nested records with the ranges given above.
    Fields(f)("Listener", &T::Listener)("Engines", &T::Engines)("Whistle", &T::Whistle)("Roll", &T::Roll)(
        "Effects", &T::Effects)("MusicDuck", &T::MusicDuck)("MaxVoices", &T::MaxVoices, 1, 64);
}

void ResolutionData::Reflect(engine::FieldList<ResolutionData>& f) {
    using T = ResolutionData;
    Fields(f)("Name", &T::Name)("Width", &T::Width)("Height", &T::Height)("DPI", &T::DPI);
}

void ResolutionsData::Reflect(engine::FieldList<ResolutionsData>& f) {
    // Each element of the list is a ResolutionData, read through the list above.
    f.Field("Resolutions", &ResolutionsData::Resolutions);
}

void GameConfig::Reflect(engine::FieldList<GameConfig>& f) {
    using T = GameConfig;
    // The root of the tree: each string here is a top-level key of the configuration. A new
    // section needs an entry in this list as well as a Reflect of its own.
    Fields(f)("IsIOSATT", &T::IsIOSATT)("ATTPrivacyPolicy", &T::ATTPrivacyPolicy)("MAXControlsLocalizations",
                                                                                  &T::MAXControlsLocalizations)(
        "AdsMediation", &T::AdsMediation)("ResolutionsData", &T::ResolutionsData)("Debug", &T::Debug)(
        "Input", &T::Input)("GamePlay", &T::GamePlay)("Levels", &T::Levels)("HUD", &T::HUD)("Menus", &T::Menus)(
        "Player", &T::Player)("Camera", &T::Camera)("Haptics", &T::Haptics)("Sound", &T::Sound)("Shop", &T::Shop);
}

std::unique_ptr<GameConfig> GameConfig::FromText(std::string_view i_Text, const std::string& i_File) {
    // Has to come before the read, which looks enumeration names up in the tables this fills.
    // Later calls cost little because most of the work is guarded.
    RegisterConfigEnumNames();
    auto config = std::make_unique<GameConfig>();
    // The parsed JSON is a temporary that lives until the end of this statement, long enough for
    // the whole read. i_File labels both parse errors and field errors. If either step throws, the
    // unique_ptr frees the partly filled record and the caller receives nothing.
    engine::ReadRecord(engine::Assets::ParseJson(i_Text, i_File), *config, i_File);
    return config;
}

std::unique_ptr<GameConfig> GameConfig::LoadAsset() {
    // Repeated here so that either entry point works as the first call.
    RegisterConfigEnumNames();
    auto config = std::make_unique<GameConfig>();
    // kAssetName both locates the asset and labels its errors. Nothing is cached here: each call
    // reads into a new object that the caller owns.
    engine::ReadRecord(engine::Assets::LoadJson(kAssetName), *config, kAssetName);
    return config;
}
