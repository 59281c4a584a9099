/*
 * Fills the name tables that turn words in configuration data into enumeration values.
 * GameConfig::FromText and LoadAsset call it before reading, because a field such as the camera's
 * ZoomType can only be looked up by name once its table exists. The currency animation names are
 * delegated to their own registration function; the rest are added here behind a run-once guard.
 * The tables belong to the engine's templates, one per enumeration type, so they are shared by the
 * whole program.
 */
#include "config/ConfigEnumNames.h"

#include "config/AdsMediationEditor.h"
#include "config/AnimationData.h"
#include "config/CameraVariablesEditor.h"
#include "config/RateUsEditor.h"
#include "core/eButtonScaleAnim.h"
#include "core/eCollectableType.h"
#include "core/eGameState.h"
#include "core/eHapticType.h"
#include "core/ePoolType.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/tween/Ease.h"

void RegisterConfigEnumNames() {
    using QuorvelSDKSlim::Collectable::eCollectableType;
    // Sits outside the guard below, so it runs on each call and has to tolerate repeats by itself.
    QuorvelSDKSlim::Collectable::RegisterCollectableEnumNames();
    // The initialiser of a function-local static runs on the first call only, and the language
    // makes other threads wait for it. The bool exists just to carry that guarantee.
    static const bool once = [] {
        auto& eases = engine::EnumTable<engine::eEase>::Entries();
        // Entries added elsewhere are left alone, since appending again would list each ease
        // twice. The loop casts 0 to kEaseCount - 1, so it depends on the ease values being
        // contiguous from zero.
        if (eases.empty())
            for (int i = 0; i < engine::kEaseCount; ++i)
                eases.emplace_back(engine::EaseName(engine::eEase(i)), engine::eEase(i));
        // These strings are the spelling data files use. An enumerator can be renamed freely, but
        // changing a string changes the data format.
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
        // The values are the bits 1, 2 and 4, and no name stands for zero. ReadZoomType therefore
        // expresses "no zoom" as an empty list.
        engine::EnumNames<eCameraZoomType>({{"Dolly", eCameraZoomType::Dolly},
                                            {"Ortho", eCameraZoomType::Ortho},
                                            {"Perspective", eCameraZoomType::Perspective}});
        engine::EnumNames<ePopupMode>(
            {{"LevelLoad", ePopupMode::LevelLoad}, {"LevelComplete", ePopupMode::LevelComplete}});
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
