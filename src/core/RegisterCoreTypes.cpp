/*
 * Tells the engine's reader how to turn text into the core's enum values, pool records and
 * components. RegisterCoreTypes is the entry point and registers the enum names before the
 * components; the names can also be registered on their own through RegisterConfigEnumNames. The
 * Reflect functions list the fields that data may set.
 */
#include "core/RegisterCoreTypes.h"

#include "analytics/AnalyticsManager.h"

#include "collectables/eCollectableType.h"
#include "core/CameraVariablesEditor.h"
#include "core/ConfigFields.h"
#include "core/CultureInfoManager.h"
#include "core/GameManager.h"
#include "core/GameSettings.h"
#include "core/Managers.h"
#include "core/PoolManager.h"
#include "core/ZellFreezeFrame.h"
#include "core/ZellTimeManager.h"
#include "core/ZellTimeModifier.h"
#include "currency/AnimationData.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/tween/Ease.h"
#include "ui/eButtonScaleAnim.h"
#include "ui/eHapticType.h"

// May be called more than once: the tables below are filled on the first call only, while the
// collectable names are passed on to their own function each time.
void RegisterConfigEnumNames() {
    using QuorvelSDKSlim::Collectable::eCollectableType;
    QuorvelSDKSlim::Collectable::RegisterCollectableEnumNames();
    // Initialising a function-local static runs the lambda exactly once, even if the first calls
    // come from several threads. The returned value matters only as something to store.
    static const bool once = [] {
        auto& eases = engine::EnumTable<engine::eEase>::Entries();
        // Entries are appended directly, so a table that already has content is left as it is
        // rather than given duplicates. The loop casts 0 to kEaseCount - 1, so the ease values
        // must stay contiguous from 0; a new ease then gets its name from EaseName without a
        // change here.
        if (eases.empty())
            for (int i = 0; i < engine::kEaseCount; ++i)
                eases.emplace_back(engine::EaseName(engine::eEase(i)), engine::eEase(i));
        // Each row pairs a text name with its value, here and in the tables below. They are
        // written by hand, so a new enumerator has no name until it gets a row, and renaming an
        // enumerator leaves the text unchanged until the string is edited too.
        engine::EnumNames<eHapticType>({{"Selection", eHapticType::Selection},
                                        {"Success", eHapticType::Success},
                                        {"Warning", eHapticType::Warning},
                                        {"Failure", eHapticType::Failure},
                                        {"LightImpact", eHapticType::LightImpact},
                                        {"MediumImpact", eHapticType::MediumImpact},
                                        {"HeavyImpact", eHapticType::HeavyImpact},
                                        {"RigidImpact", eHapticType::RigidImpact},
                                        {"SoftImpact", eHapticType::SoftImpact},
                                        {"None", eHapticType::None}});
        engine::EnumNames<eButtonScaleAnim>(
            {{"ScaleInOut", eButtonScaleAnim::ScaleInOut}, {"Punch", eButtonScaleAnim::Punch}});
        engine::EnumNames<eCollectableType>({{"Coin", eCollectableType::Coin}});
        engine::EnumNames<eCameraZoomType>({{"Dolly", eCameraZoomType::Dolly},
                                            {"Ortho", eCameraZoomType::Ortho},
                                            {"Perspective", eCameraZoomType::Perspective}});
        engine::EnumNames<ePopupMode>(
            {{"LevelLoad", ePopupMode::LevelLoad}, {"LevelComplete", ePopupMode::LevelComplete}});
        // The texts copy the enumerators' own spelling, including the lower-case start of
        // ironSource.
        engine::EnumNames<eMediationNetworks>({{"None", eMediationNetworks::None},
                                               {"ironSource", eMediationNetworks::ironSource},
                                               {"MAX", eMediationNetworks::MAX},
                                               {"OSTREL", eMediationNetworks::OSTREL}});
        engine::EnumNames<ePPNetworks>(
            {{"None", ePPNetworks::None}, {"TAVIK", ePPNetworks::TAVIK}, {"QUORVIC", ePPNetworks::QUORVIC}});
        engine::EnumNames<ePoolType>({{"CoinUI", ePoolType::CoinUI},
                                      {"CollectableUI", ePoolType::CollectableUI},
                                      {"CollectableEarnMessage", ePoolType::CollectableEarnMessage},
                                      {"Spark", ePoolType::Spark},
                                      {"DeathPoof", ePoolType::DeathPoof},
                                      {"CarPartExplosion", ePoolType::CarPartExplosion},
                                      {"CannonExplode", ePoolType::CannonExplode},
                                      {"CannonBall", ePoolType::CannonBall},
                                      {"InteractableVFX", ePoolType::InteractableVFX},
                                      {"RollerCannonBall", ePoolType::RollerCannonBall}});
        engine::EnumNames<eGameState>({{"Idle", eGameState::Idle},
                                       {"Playing", eGameState::Playing},
                                       {"Paused", eGameState::Paused},
                                       {"GamePreOver", eGameState::GamePreOver},
                                       {"GameOver", eGameState::GameOver},
                                       {"Finished", eGameState::Finished},
                                       {"IsReloading", eGameState::IsReloading}});
        return true;
    }();
    (void)once;
}

void PoolConfig::Reflect(engine::FieldList<PoolConfig>& f) {
    using T = PoolConfig;
    // Each call returns the helper itself, which lets the fields be chained; the temporary lives
    // until the end of the statement.
    Fields(f)("UseList", &T::UseList)("Template", &T::Template)("TemplateList", &T::TemplateList)("InitialQuantity",
                                                                                                  &T::InitialQuantity);
}

void PoolManager::Reflect(engine::FieldList<PoolManager>& f) {
    using T = PoolManager;
    // Both members are inherited from PoolManagerBase, so their member pointers have the base's
    // type; Fields converts them to PoolManager's, which the field list takes.
    Fields(f)("DontDestroyLoad", &T::DontDestroyLoad)("PoolItemsDefinition", &T::PoolItemsDefinition);
}

void Managers::Reflect(engine::FieldList<Managers>& f) {
    using T = Managers;
    // The service references are not listed: they are found among the child components by
    // ManagersBase::Reset instead of being read from data.
    Fields(f)("DontDestroyLoad", &T::DontDestroyLoad)("IsHapticEnabled", &T::IsHapticEnabled);
}

void RegisterCoreTypes() {
    RegisterConfigEnumNames();
    // The game's own Managers is registered rather than ManagersBase, so its field list is the one
    // that applies; the same goes for PoolManager below.
    engine::RegisterComponent<Managers>("Managers");
    engine::RegisterComponent<CultureInfoManager>("CultureInfoManager");
    engine::RegisterComponent<GameManager>("GameManager");
    engine::RegisterComponent<PoolManager>("PoolManager");
    engine::RegisterComponent<ZellTimeManager>("ZellTimeManager");
    engine::RegisterComponent<ZellFreezeFrame>("ZellFreezeFrame");
    engine::RegisterComponent<ZellTimeModifier>("ZellTimeModifier");
    engine::RegisterComponent<AnalyticsManager>("AnalyticsManager");
}
