/*
 * Maps the currency animation records to named configuration fields and keeps the record in use
 * cached under its asset name. Current compares that name with the one in GameConfig and, on a
 * difference, parses the asset through FromText, which registers the enum names, reads the record
 * and checks the tables. The three lookup tables must each hold a Default entry, because the
 * getters fall back to it for types without their own. The cache is shared static state with no
 * locking.
 */
#include "config/AnimationData.h"

#include <memory>

#include "config/ConfigEnumNames.h"
#include "config/GameConfig.h"
#include "core/ConfigFields.h"
#include "engine/assets/Assets.h"

namespace QuorvelSDKSlim::Collectable {

namespace {

// Lets both send records read the shared SendBaseData fields under the same names. It is a
// template because the field list is typed on the derived record, T.
template <class T> void SendBaseFields(engine::FieldList<T>& f) {
    Fields(f)("IsSpecificAmount", &SendBaseData::IsSpecificAmount)("SendAmount", &SendBaseData::SendAmount, 0, 1000)(
        "ItemCost", &SendBaseData::ItemCost)("MaxAmount", &SendBaseData::MaxAmount, 0, 1000)(
        "DelayBetween", &SendBaseData::DelayBetween)("DelayCurve", &SendBaseData::DelayCurve);
}

// A table holding only Default answers Level_Complete_Claim with the Default record. The result
// refers into the table, so it lives no longer than the AnimationData that owns it.
template <class K, class V> const V& WithDefault(const std::map<K, V>& i_Table, K i_Type) {
    auto it = i_Table.find(i_Type);
    if (it == i_Table.end()) it = i_Table.find(K::Default);
    return it->second; // every table holds Default: construction fills it and loading checks it
}

template <class K, class V>
void RequireDefault(const std::map<K, V>& i_Table, const char* i_Field, const std::string& i_File) {
    // Checked at load so that a bad asset fails with its file and field named; WithDefault would
    // otherwise dereference end().
    if (!i_Table.contains(K::Default))
        throw engine::AssetError(i_File, std::string("/") + i_Field, "the table has no \"Default\" entry");
}

// Returns the pointer itself by reference, so Current can replace the record and ResetCurrent can
// empty it.
std::unique_ptr<AnimationData>& Loaded() {
    static std::unique_ptr<AnimationData> s_Loaded;
    return s_Loaded;
}

// Meaningful only while Loaded() holds a record, because an empty name is also the key of the
// built-in defaults.
std::string& LoadedName() {
    static std::string s_Name;
    return s_Name;
}

} // namespace

// Used as a DelayCurve, a constant 1 leaves each wait of a receive burst at DelayBetween, because
// the two are multiplied.
FloatCurve ConstantOneCurve() { return FloatCurve{{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}}; }

void SendLinearData::Reflect(engine::FieldList<SendLinearData>& f) {
    using T = SendLinearData;
    SendBaseFields(f);
    Fields(f)("InitialSizeDeltaAmount", &T::InitialSizeDeltaAmount)(
        "InitialSizeDeltaDuration", &T::InitialSizeDeltaDuration)("InitialSizeDeltaEase", &T::InitialSizeDeltaEase)(
        "InitialMoveOffset", &T::InitialMoveOffset)("InitialMoveEase", &T::InitialMoveEase)(
        "FinalSizeDeltaAmount", &T::FinalSizeDeltaAmount)("FinalSizeDeltaDuration", &T::FinalSizeDeltaDuration)(
        "FinalSizeDeltaEase", &T::FinalSizeDeltaEase)("FinalAnimData", &T::FinalAnimData);
}

void SendBurstData::Reflect(engine::FieldList<SendBurstData>& f) {
    using T = SendBurstData;
    SendBaseFields(f);
    Fields(f)("BurstRadius", &T::BurstRadius)("BurstOffset", &T::BurstOffset)("RadiusThickness", &T::RadiusThickness)(
        "IsLimitAngle", &T::IsLimitAngle)("AngleLimitMin", &T::AngleLimitMin)("AngleLimitMax", &T::AngleLimitMax)(
        "BurstDuration", &T::BurstDuration)("BurstSizeDeltaAmount", &T::BurstSizeDeltaAmount)(
        "BurstMoveEase", &T::BurstMoveEase)("BurstSizeDeltaEase", &T::BurstSizeDeltaEase)(
        "WaitSizeDeltaAmount", &T::WaitSizeDeltaAmount)("WaitSizeDeltaEase", &T::WaitSizeDeltaEase)(
        "WaitSizeDeltaDuration", &T::WaitSizeDeltaDuration)("FinalAnimData", &T::FinalAnimData);
}

void SendAnimData::Reflect(engine::FieldList<SendAnimData>& f) {
    // Both mode records are registered whatever AnimMode says, so switching the mode keeps the
    // settings of the other.
    Fields(f)("AnimMode", &SendAnimData::AnimMode)("LinearAnimMode", &SendAnimData::LinearAnimMode)(
        "BurstAnimMode", &SendAnimData::BurstAnimMode);
}

void ReceiveBurstData::Reflect(engine::FieldList<ReceiveBurstData>& f) {
    using T = ReceiveBurstData;
    // MaxAmount alone is given bounds, 0 and 1000; the other numbers are registered without a
    // range.
    Fields(f)("ItemCost", &T::ItemCost)("MaxAmount", &T::MaxAmount, 0, 1000)("DelayBetween", &T::DelayBetween)(
        "DelayCurve", &T::DelayCurve)("BurstRadius", &T::BurstRadius)("BurstOffset", &T::BurstOffset)(
        "RadiusThickness", &T::RadiusThickness)("IsLimitAngle", &T::IsLimitAngle)("AngleLimitMin", &T::AngleLimitMin)(
        "AngleLimitMax", &T::AngleLimitMax)("MoveDuration", &T::MoveDuration)("MoveEase", &T::MoveEase)(
        "IsRotate", &T::IsRotate)("RotateOffsetMax", &T::RotateOffsetMax)("RotateEase", &T::RotateEase)(
        "IsScale", &T::IsScale)("FinalScale", &T::FinalScale)("ScaleEase", &T::ScaleEase)("IsFade", &T::IsFade)(
        "FinalFadeValue", &T::FinalFadeValue)("FadeEase", &T::FadeEase);
}

void ReceiveAnimData::Reflect(engine::FieldList<ReceiveAnimData>& f) {
    using T = ReceiveAnimData;
    // Increase and decrease each have a full ReceiveBurstData, so gains and losses can look
    // different; CollectableUpdater picks one by the sign of the shown amount.
    Fields(f)("AnimMode", &T::AnimMode)("ShowMode", &T::ShowMode)("IsPunchIconScale", &T::IsPunchIconScale)(
        "IncreaseAnimMode", &T::IncreaseAnimMode)("DecreaseAnimMode", &T::DecreaseAnimMode);
}

void SimpleTextAnimData::Reflect(engine::FieldList<SimpleTextAnimData>& f) {
    using T = SimpleTextAnimData;
    // The fields follow the order start, appear, move, disappear, and each stage has its own
    // scale, fade and offset.
    Fields(f)("IsShowPanel", &T::IsShowPanel)("IsShowText", &T::IsShowText)("PanelColor", &T::PanelColor)(
        "StartScale", &T::StartScale)("StartFade", &T::StartFade)("StartOffset", &T::StartOffset)(
        "AppearDuration", &T::AppearDuration)("AppearScale", &T::AppearScale)("AppearFade", &T::AppearFade)(
        "AppearOffset", &T::AppearOffset)("AppearEase", &T::AppearEase)("MoveDuration", &T::MoveDuration)(
        "MoveScale", &T::MoveScale)("MoveFade", &T::MoveFade)("MoveOffset", &T::MoveOffset)("MoveEase", &T::MoveEase)(
        "DisappearDuration", &T::DisappearDuration)("DisappearScale", &T::DisappearScale)(
        "DisappearFade", &T::DisappearFade)("DisappearOffset", &T::DisappearOffset)("DisappearEase", &T::DisappearEase);
}

void EarnParticlesData::Reflect(engine::FieldList<EarnParticlesData>& f) {
    using T = EarnParticlesData;
    Fields(f)("ItemCost", &T::ItemCost)("MaxAmount", &T::MaxAmount)("ParticlesLifetime", &T::ParticlesLifetime)(
        "ParticlesSize", &T::ParticlesSize)("Speed", &T::Speed)("SpawnConeAngle", &T::SpawnConeAngle)(
        "SpawnConeRadius", &T::SpawnConeRadius)("SpawnParticlesOffset", &T::SpawnParticlesOffset)("SpawnDelay",
                                                                                                  &T::SpawnDelay);
}

void EarnMessageAnimData::Reflect(engine::FieldList<EarnMessageAnimData>& f) {
    using T = EarnMessageAnimData;
    Fields(f)("AnimMode", &T::AnimMode)("SimpleTextAnimMode", &T::SimpleTextAnimMode)(
        "SizeMultiplier", &T::SizeMultiplier)("IsSpawnParticles", &T::IsSpawnParticles)("Particles", &T::Particles);
}

void HapticsData::Reflect(engine::FieldList<HapticsData>& f) {
    using T = HapticsData;
    Fields(f)("IsPlayHapticsOnReceive", &T::IsPlayHapticsOnReceive)("ReceivedHaptics", &T::ReceivedHaptics)(
        "CompleteHaptics", &T::CompleteHaptics)("HapticsCooldown", &T::HapticsCooldown);
}

void AnimationData::Reflect(engine::FieldList<AnimationData>& f) {
    using T = AnimationData;
    // Haptics is a single record, while the other three are tables keyed by an enum, so it needs
    // no Default entry.
    Fields(f)("SendAnim", &T::SendAnim)("ReceiveAnim", &T::ReceiveAnim)("EarnMessageAnim",
                                                                        &T::EarnMessageAnim)("Haptics", &T::Haptics);
}

AnimationData::AnimationData() {
    // operator[] inserts a default-built record for a missing key, so these lines do work though
    // their results are unused. They let a record made without a file meet the rule WithDefault
    // relies on.
    SendAnim[eCollectableSendAnimType::Default];
    ReceiveAnim[eCollectableReceiveAnimType::Default];
    EarnMessageAnim[eCollectableEarnMessageAnimType::Default];
}

const SendAnimData& AnimationData::GetSendAnim(eCollectableSendAnimType i_Type) const {
    return WithDefault(SendAnim, i_Type);
}

const ReceiveAnimData& AnimationData::GetReceiveAnim(eCollectableReceiveAnimType i_Type) const {
    return WithDefault(ReceiveAnim, i_Type);
}

const EarnMessageAnimData& AnimationData::GetEarnMessageAnim(eCollectableEarnMessageAnimType i_Type) const {
    return WithDefault(EarnMessageAnim, i_Type);
}

AnimationData AnimationData::FromText(std::string_view i_Text, const std::string& i_File) {
    // The names are registered before ReadRecord, which needs them to turn enum text and table
    // keys into values.
    RegisterConfigEnumNames();
    RegisterCollectableEnumNames();
    AnimationData data;
    engine::ReadRecord(engine::Assets::ParseJson(i_Text, i_File), data, i_File);
    // The constructor's Default entries are no proof here, as reading may replace a whole table.
    RequireDefault(data.SendAnim, "SendAnim", i_File);
    RequireDefault(data.ReceiveAnim, "ReceiveAnim", i_File);
    RequireDefault(data.EarnMessageAnim, "EarnMessageAnim", i_File);
    return data;
}

const AnimationData& AnimationData::Current() {
    const std::string& name = GameConfig::Instance()->HUD.AnimationData.Name;
    std::unique_ptr<AnimationData>& loaded = Loaded();
    // The same name returns the cached record without looking at the asset again, so while the
    // name stays the same, changed contents are picked up only after ResetCurrent.
    if (loaded && LoadedName() == name) return *loaded;
    if (name.empty()) {
        loaded = std::make_unique<AnimationData>();
    } else {
        const engine::Json& json = engine::Assets::LoadJson(name);
        // FromText runs before the assignment, so if it throws, the previous record and its name
        // both stay and the next call tries again. The JSON is turned back into text to pass
        // through the same registration and table checks.
        loaded = std::make_unique<AnimationData>(FromText(json.dump(), name));
    }
    // Updated last, so the name never gets ahead of the record.
    LoadedName() = name;
    return *loaded;
}

// References obtained earlier from Current or its getters dangle after this, as they do when
// Current loads a different name.
void AnimationData::ResetCurrent() {
    Loaded().reset();
    LoadedName().clear();
}

// Configuration text is matched against these spellings. The two sender enums differ:
// Level_Complete_Claim for eCollectableSendAnimType, but LevelComplete_Claim for eCoinSenderType.
void RegisterCollectableEnumNames() {
    engine::EnumNames<eCollectableSendAnimType>(
        {{"Default", eCollectableSendAnimType::Default},
         {"Level_Complete_Claim", eCollectableSendAnimType::Level_Complete_Claim},
         {"Level_Complete_No_Thanks", eCollectableSendAnimType::Level_Complete_No_Thanks}});
    engine::EnumNames<eCollectableReceiveAnimType>({{"Default", eCollectableReceiveAnimType::Default}});
    engine::EnumNames<eCollectableEarnMessageAnimType>({{"Default", eCollectableEarnMessageAnimType::Default}});
    engine::EnumNames<eShowMode>({{"OnIncreaseAmount", eShowMode::OnIncreaseAmount},
                                  {"OnDecreaseAmount", eShowMode::OnDecreaseAmount},
                                  {"Both", eShowMode::Both},
                                  {"None", eShowMode::None}});
    engine::EnumNames<SendAnimData::eAnimMode>(
        {{"Linear", SendAnimData::eAnimMode::Linear}, {"Burst", SendAnimData::eAnimMode::Burst}});
    engine::EnumNames<ReceiveAnimData::eAnimMode>({{"Burst", ReceiveAnimData::eAnimMode::Burst}});
    engine::EnumNames<EarnMessageAnimData::eAnimMode>({{"SimpleText", EarnMessageAnimData::eAnimMode::SimpleText}});
    using namespace QuorvelSDKSlim::Animation;
    engine::EnumNames<eEarnObjectSpawnMode>(
        {{"Linear", eEarnObjectSpawnMode::Linear}, {"Burst", eEarnObjectSpawnMode::Burst}});
    engine::EnumNames<eCoinSenderType>({{"Default", eCoinSenderType::Default},
                                        {"LevelComplete_Claim", eCoinSenderType::LevelComplete_Claim},
                                        {"LevelComplete_NoThanks", eCoinSenderType::LevelComplete_NoThanks},
                                        {"Override", eCoinSenderType::Override}});
}

} // namespace QuorvelSDKSlim::Collectable
