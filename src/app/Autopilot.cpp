#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <unistd.h>

#include "app/UiActions.h"
#include "config/GameConfig.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "game/GameManager.h"
#include "game/PoolManager.h"
#include "input/InputManager.h"
#include "menus/MenuManager.h"
#include "menus/MenuScreensRefs.h"
#include "shop/ShopManager.h"
#include "storage/StorageManager.h"
#include "themes/ColorSchemeManager.h"
#include "themes/ColorSchemeScriptableObject.h"
#include "vehicles/Bot.h"
#include "vehicles/Level.h"
#include "vehicles/PhysicsLayers.h"
#include "vehicles/Player.h"
#include "vehicles/Spike.h"

namespace {

// Steering candidates: a fan of directions around the car.
constexpr int kCandidates = 24;
// How far ahead the ground is probed, metres, and how much a missing probe at each distance costs.
constexpr float kProbeDistances[] = {1.5f, 3.0f, 4.5f, 6.0f};
constexpr float kProbeCosts[] = {6.0f, 4.0f, 2.0f, 1.0f};
// A spike closer than this to a probed point costs its share.
constexpr float kSpikeRadius = 2.5f;
// How far the finger moves from where it went down, in pixels.
constexpr float kFingerReach = 120.0f;
// Real seconds between taps on screens, so each tap lands on a settled screen.
constexpr float kTapPause = 0.6f;
// Real seconds after the start tap before the finger goes down, and after a press before checking it took hold.
constexpr float kStartSettle = 0.5f;
constexpr float kPressCheck = 0.3f;

engine::Vector3 Flat(engine::Vector3 v) { return {v.x, 0.0f, v.z}; }

engine::Vector3 FlatNormalized(engine::Vector3 v) {
    v.y = 0.0f;
    const float len = std::sqrt(v.x * v.x + v.z * v.z);
    return len > 1e-5f ? engine::Vector3{v.x / len, 0.0f, v.z / len} : engine::Vector3{0.0f, 0.0f, 0.0f};
}

// The process's resident memory, for the soak runs' report; 0 without /proc.
long ResidentKilobytes() {
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    long size = 0, resident = 0;
    const bool read = std::fscanf(f, "%ld %ld", &size, &resident) == 2;
    std::fclose(f);
    return read ? resident * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

float Dot(engine::Vector3 a, engine::Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Where the finger rests: low in the middle, as a thumb would, so the joystick does not hide the fight.
engine::Vector2 FingerRest() {
    return {float(engine::Screen::Width()) * 0.5f, float(engine::Screen::Height()) * 0.22f};
}

// The middle of a UI object on screen, or false when it is not there to be tapped.
bool TapPoint(engine::Scene& i_Scene, const char* i_Name, engine::Vector2& o_Point) {
    engine::GameObject* target = i_Scene.Find(i_Name);
    if (!target) return false;
    auto* button = target->GetComponent<engine::Button>();
    if (button && !button->IsInteractable()) return false;
    return UiObjectCentre(i_Scene, i_Name, o_Point);
}

} // namespace

std::filesystem::path AutoplayDataDir::Create() {
    const engine::TempDir& folder = m_Folder.emplace("gearsaw-autoplay-");
    if (folder.Path().empty()) throw std::runtime_error("cannot create a temporary data folder");
    return folder.Path();
}

const std::vector<AutopilotTap>& Autopilot::Taps() {
    static const std::vector<AutopilotTap> taps{
        // The rate-us popup covers the screens below it: answer "later", as a player keen to play on would.
        {"RateUsPopUp", "ButtonLater"},
        {"Screen_Welcome", "Tap To Start Button"},
        // "No Thanks" becomes tappable once it has appeared; it pays the base reward and the screen moves on.
        {"Screen_LevelCompletedReward", "No Thanks Button"},
        // A completed level-reward skin replaces "No Thanks" with a video offer; without a video the player lets it go.
        {"Screen_LevelCompletedReward", "Lose Skin Button"},
        {"Screen_LevelFailedwithRevive", "No Thanks Button"},
        {"Screen_LevelFailed", "Tap To Restart"},
    };
    return taps;
}

Autopilot::Autopilot(int i_Levels) : m_Levels(i_Levels) {
    // A long run grows its results as it goes; a huge --levels reserves nothing up front.
    m_Results.reserve(size_t(std::clamp(i_Levels, 0, 1024)));
    m_Spikes.reserve(64);
    GameManagerBase::OnLevelStarted.Subscribe(this, &Autopilot::onLevelStarted);
    GameManagerBase::OnLevelCompleted.Subscribe(this, &Autopilot::onLevelCompleted);
    GameManagerBase::OnLevelFailedNoContinue.Subscribe(this, &Autopilot::onLevelFailedForGood);
    StorageManagerBase::OnCollectableAmountChanged.Subscribe(this, &Autopilot::onCoinsChanged);
    QuorvelSDKSlim::Shop::ShopManager::OnUnlockItem.Subscribe(this, &Autopilot::onItemUnlocked);
    subscribeAds(true);
}

Autopilot::~Autopilot() {
    GameManagerBase::OnLevelStarted.Unsubscribe(this, &Autopilot::onLevelStarted);
    GameManagerBase::OnLevelCompleted.Unsubscribe(this, &Autopilot::onLevelCompleted);
    GameManagerBase::OnLevelFailedNoContinue.Unsubscribe(this, &Autopilot::onLevelFailedForGood);
    StorageManagerBase::OnCollectableAmountChanged.Unsubscribe(this, &Autopilot::onCoinsChanged);
    QuorvelSDKSlim::Shop::ShopManager::OnUnlockItem.Unsubscribe(this, &Autopilot::onItemUnlocked);
    subscribeAds(false);
}

void Autopilot::onCoinsChanged(QuorvelSDKSlim::Collectable::eCollectableType, int i_Change, int) {
    // During play the coins belong to the level being played; after its end (the end screens' rewards) to the
    // level just reported; before the first level to none.
    AutopilotLevelResult* level = nullptr;
    if (m_Phase == ePhase::Driving)
        level = &m_Current;
    else if (!m_Results.empty())
        level = &m_Results.back();
    if (!level) return;
    if (i_Change > 0 && m_AdPaying) level->AdCoins += i_Change;
    if (i_Change > 0)
        level->CoinsEarned += i_Change;
    else
        level->CoinsSpent -= i_Change;
}

void Autopilot::onLevelStarted() {
    recordShopping();
    m_Phase = ePhase::Driving;
    m_LevelTime = 0.0f;
    m_PhaseTime = 0.0f;
    m_Current = {};
    m_AdPaying = false;
    m_Current.Level = StorageManager::Instance()->CurrentLevel();
    // The theme is chosen when the level loads, so it is the one this level is played in.
    if (auto* manager = QuorvelSDKSlim::ColorSchemes::ColorSchemeManager::Existing())
        if (manager->m_ColorScheme && manager->m_ColorScheme->HasAppliedTheme())
            if (const auto* theme = manager->m_ColorScheme->SelectedTheme()) m_Current.Theme = theme->Name;
    m_Spikes.clear();
    if (engine::Scene* scene = engine::Scene::Current()) {
        std::vector<Spike*> spikes;
        scene->FindObjectsOfType<Spike>(spikes);
        for (Spike* spike : spikes) m_Spikes.push_back(spike->GetTransform()->Position());
    }
    if (GameManager* game = GameManager::Instance(); game && game->CurrentLevel)
        m_Current.Enemies = int(game->CurrentLevel->Bots().size());
}

void Autopilot::onLevelCompleted() {
    if (m_Phase == ePhase::Driving) finishLevel(true, false);
}

void Autopilot::onLevelFailedForGood() {
    if (m_Phase == ePhase::Driving) finishLevel(false, false);
}

void Autopilot::finishLevel(bool i_Won, bool i_TimedOut) {
    m_Current.Won = i_Won;
    m_Current.TimedOut = i_TimedOut;
    m_Current.Seconds = m_LevelTime;
    int killed = 0;
    if (GameManager* game = GameManager::Instance(); game && game->CurrentLevel)
        for (Bot* bot : game->CurrentLevel->Bots())
            if (bot && bot->IsDead()) ++killed;
    m_Current.EnemiesKilled = killed;
    m_Current.ResidentKB = ResidentKilobytes();
    m_Current.PooledObjects = 0;
    if (PoolManager* pools = PoolManager::IsInstanceNull() ? nullptr : PoolManager::Instance()) {
        for (const auto& [type, list] : pools->ActiveObjects) m_Current.PooledObjects += int(list.List.size());
        for (const auto& [type, list] : pools->AvailableObjects) m_Current.PooledObjects += int(list.List.size());
    }
    m_Results.push_back(m_Current);
    m_ShopAfterLevel = i_Won;
    m_ShopTime = 0.0f;
    recordShopping();
    std::printf("%s\n", Line(m_Current).c_str());
    std::fflush(stdout);
    m_Phase = ePhase::Ended;
    m_PhaseTime = 0.0f;
}

void Autopilot::BeforeFrame(engine::Scene& i_Scene) {
    const float dt = engine::Time::UnscaledDeltaTime();
    m_PhaseTime += dt;
    m_SinceTap += dt;
    m_SincePress += dt;
    if (m_TraceCoins)
        if (StorageManager* storage = StorageManager::Instance(); storage && storage->CoinsAmount() != m_TracedCoins) {
            m_TracedCoins = storage->CoinsAmount();
            std::printf("coins %d\n", m_TracedCoins);
            std::fflush(stdout);
        }
    if (Done()) {
        releaseFinger(i_Scene);
        return;
    }
    GameManager* game = GameManager::Instance();
    if (handleAds(i_Scene)) {
        releaseFinger(i_Scene);
        m_PhaseTime = 0.0f;
        return;
    }
    switch (m_Phase) {
    case ePhase::WaitStart:
        releaseFinger(i_Scene);
        if (shop(i_Scene)) {
            m_PhaseTime = 0.0f;
            break;
        }
        if (tapThroughScreens(i_Scene)) m_PhaseTime = 0.0f;
        if (m_PhaseTime > kStuckTime) m_Stuck = true;
        break;
    case ePhase::Driving:
        m_LevelTime += engine::Time::DeltaTime();
        if (game && game->GameState != eGameState::Playing) {
            // A revive offer or a pause: lift the finger and tap through whatever the game shows.
            releaseFinger(i_Scene);
            tapThroughScreens(i_Scene);
            break;
        }
        if (m_LevelTime > kLevelTimeLimit) {
            releaseFinger(i_Scene);
            finishLevel(false, true);
            if (game) game->ResetLevel();
            break;
        }
        drive(i_Scene);
        break;
    case ePhase::Ended:
        releaseFinger(i_Scene);
        // Back on the start screen after a won level: shopping comes before the next start.
        if (game && game->GameState == eGameState::Idle && shop(i_Scene)) {
            m_PhaseTime = 0.0f;
        } else if (tapThroughScreens(i_Scene)) {
            m_PhaseTime = 0.0f;
        } else if (game && game->GameState == eGameState::Idle) {
            m_Phase = ePhase::WaitStart;
        } else if (m_PhaseTime > kStuckTime) {
            m_Stuck = true;
        }
        break;
    }
}

bool Autopilot::ScreensAtRest() const {
    const MenuManager* menus = MenuManager::Instance();
    const MenuScreensRefs* screens = menus ? menus->MenuScreensRefs.Get() : nullptr;
    if (!screens) return true;
    // A screen on show fades its whole group in from 0 and out to 0 before it goes, so below 1 it is on its way;
    // then its own animations (a reward filling up) run on tweens aimed at it, and the late entrances of its
    // buttons fade their own groups.
    for (const auto& [key, ref] : screens->MenuScreenList) {
        const MenuScreenBase* screen = ref.Get();
        if (!screen || !screen->GetGameObject()->ActiveInHierarchy()) continue;
        if (const engine::CanvasGroup* group = screen->GetCanvasGroup(); group && group->Alpha() < 1.0f) return false;
        if (engine::Tween::IsTweening(screen)) return false;
        std::vector<engine::CanvasGroup*> groups;
        screen->GetGameObject()->GetComponentsInChildren(groups);
        for (const engine::CanvasGroup* group : groups)
            if (engine::Tween::IsTweening(group)) return false;
    }
    return true;
}

bool Autopilot::tapThroughScreens(engine::Scene& i_Scene) {
    if (m_SinceTap < kTapPause) return false;
    // A screen counts as there when its button is active and can be pressed (a reset shows the start screen again
    // without opening it anew, so the screen manager's list of opened screens does not tell).
    for (const AutopilotTap& tap : Taps()) {
        engine::Vector2 point;
        if (!TapPoint(i_Scene, tap.Button, point)) continue;
        i_Scene.Module<engine::EventSystem>().Tap(point);
        m_SinceTap = 0.0f;
        return true;
    }
    return false;
}

void Autopilot::releaseFinger(engine::Scene& i_Scene) {
    if (!m_FingerDown) return;
    i_Scene.Module<engine::EventSystem>().Release(m_FingerOrigin);
    m_FingerDown = false;
}

void Autopilot::drive(engine::Scene& i_Scene) {
    GameManager* game = GameManager::Instance();
    Level* level = game ? game->CurrentLevel.Get() : nullptr;
    Player* player = level ? level->GetGameObject()->GetComponentInChildren<Player>() : nullptr;
    if (!player || player->IsDead()) {
        releaseFinger(i_Scene);
        return;
    }
    const engine::Vector3 direction = chooseDirection(i_Scene, *player, *level);
    m_LastDirection = direction;
    // The car steers towards (drag x, 0, drag y); undo the per-axis sensitivity so the drag points where meant.
    const engine::Vector2 sensitivity = GameConfig::Instance()->Input.DragSensitivity;
    engine::Vector2 offset{direction.x / (sensitivity.x != 0.0f ? sensitivity.x : 1.0f),
                           direction.z / (sensitivity.y != 0.0f ? sensitivity.y : 1.0f)};
    const float len = std::sqrt(offset.x * offset.x + offset.y * offset.y);
    if (len < 1e-5f) return;
    offset = {offset.x / len * kFingerReach, offset.y / len * kFingerReach};
    engine::EventSystem& events = i_Scene.Module<engine::EventSystem>();
    // The start screen fades out over the level for a moment and takes touches meanwhile; like a person, wait
    // for it, and lift and press again when a press did not take hold of the car.
    if (m_PhaseTime < kStartSettle) return;
    if (m_FingerDown && m_SincePress > kPressCheck && !InputManager::Instance()->IsInputDown()) {
        releaseFinger(i_Scene);
        return;
    }
    if (!m_FingerDown) {
        m_SincePress = 0.0f;
        m_FingerOrigin = FingerRest();
        events.Press(m_FingerOrigin);
        m_FingerDown = true;
        return;
    }
    events.Move({m_FingerOrigin.x + offset.x, m_FingerOrigin.y + offset.y});
}

engine::Vector3 Autopilot::chooseDirection(engine::Scene& i_Scene, const Player& i_Player, const Level& i_Level) {
    (void)i_Scene;
    const engine::Vector3 position = i_Player.GetTransform()->Position();
    // The nearest live enemy.
    engine::Vector3 toTarget{0.0f, 0.0f, 0.0f};
    float best = 1e9f;
    for (Bot* bot : i_Level.Bots()) {
        if (!bot || bot->IsDead() || !bot->GetGameObject()->ActiveInHierarchy()) continue;
        const engine::Vector3 d = Flat(bot->GetTransform()->Position() - position);
        const float dist = Dot(d, d);
        if (dist < best) {
            best = dist;
            toTarget = d;
        }
    }
    toTarget = FlatNormalized(toTarget);
    if (Dot(toTarget, toTarget) == 0.0f) toTarget = FlatNormalized(position * -1.0f);

    const PhysicsLayers* layers = PhysicsLayers::Instance();
    const uint32_t groundMask = 1u << unsigned(layers->Layers.Ground);
    engine::PhysicsWorld& world = engine::Physics::World();
    engine::Vector3 choice = toTarget;
    float bestScore = -1e9f;
    for (int i = 0; i < kCandidates; ++i) {
        const float angle = float(i) * (2.0f * 3.14159265f / float(kCandidates));
        const engine::Vector3 d{std::sin(angle), 0.0f, std::cos(angle)};
        float score = 1.5f * Dot(d, toTarget) + 0.3f * Dot(d, m_LastDirection);
        for (size_t p = 0; p < std::size(kProbeDistances); ++p) {
            const engine::Vector3 probe = position + d * kProbeDistances[p];
            engine::RaycastHit hit;
            if (!world.Raycast(probe + engine::Vector3{0.0f, 3.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 8.0f, groundMask,
                               engine::eQueryTriggerInteraction::Ignore))
                score -= kProbeCosts[p];
            for (const engine::Vector3& spike : m_Spikes) {
                const engine::Vector3 off = Flat(spike - probe);
                if (Dot(off, off) < kSpikeRadius * kSpikeRadius) score -= kProbeCosts[p] * 0.5f;
            }
        }
        if (score > bestScore) {
            bestScore = score;
            choice = d;
        }
    }
    return choice;
}

void Autopilot::onItemUnlocked(const QuorvelSDKSlim::Shop::ItemData& i_Item) {
    m_ShopUnlocked = true;
    if (m_Results.empty() || m_Phase == ePhase::Driving) return;
    m_Results.back().Unlocked.push_back(std::string(QuorvelSDKSlim::Shop::ItemTypeName(i_Item.ItemType)) + " " +
                                        i_Item.Name);
}

void Autopilot::recordShopping() {
    if (m_Results.empty()) return;
    AutopilotLevelResult& last = m_Results.back();
    if (StorageManager* storage = StorageManager::Instance()) last.Coins = storage->CoinsAmount();
    if (auto* shop = QuorvelSDKSlim::Shop::ShopManager::Instance()) {
        using QuorvelSDKSlim::Shop::eItemType;
        last.Car = shop->GetSelectedItem(eItemType::Skin).Name + "/" + shop->GetSelectedItem(eItemType::Front).Name +
                   "/" + shop->GetSelectedItem(eItemType::Rear).Name;
    }
}

bool Autopilot::tap(engine::Scene& i_Scene, const char* i_Name) {

    // The object or the first button below it (a shop entry button holds its button on its picture).
    engine::GameObject* target = i_Scene.Find(i_Name);
    auto* button = target ? target->GetComponentInChildren<engine::Button>() : nullptr;
    if (!button || !button->IsInteractable()) return false;
    engine::Vector2 point;
    if (!UiObjectCentre(i_Scene, i_Name, point)) return false;
    i_Scene.Module<engine::EventSystem>().Tap(point);
    m_SinceTap = 0.0f;
    return true;
}

bool Autopilot::shop(engine::Scene& i_Scene) {
    using QuorvelSDKSlim::Shop::eItemType;
    using QuorvelSDKSlim::Shop::ShopManager;
    ShopManager* shops = ShopManager::Instance();
    if (!shops || (m_ShopStep == eShopStep::None && !m_ShopAfterLevel)) return false;
    if (m_SinceTap < kTapPause) return true;
    m_ShopTime += engine::Time::UnscaledDeltaTime();
    const bool open = i_Scene.Find(ShopManager::kShopScreen) || i_Scene.Find(ShopManager::kCarShopScreen);
    // A shop that does not answer is left, so the run goes on.
    if (m_ShopStep != eShopStep::None && m_ShopStep != eShopStep::Close && m_ShopTime > kStuckTime)
        m_ShopStep = eShopStep::Close;
    switch (m_ShopStep) {
    case eShopStep::None: {
        // The skins shop and the car shop in turn; the other one when the turn's shop has nothing to buy.
        const bool skins = shops->HasSomethingToBuy(eItemType::Skin);
        const bool cars = shops->HasSomethingToBuy(eItemType::Front) || shops->HasSomethingToBuy(eItemType::Rear);
        if (!skins && !cars) {
            m_ShopAfterLevel = false;
            return false;
        }
        m_ShopUseCars = cars && (m_NextShopIsCars || !skins);
        // The start screen takes taps once it has come in; until then the entry button is not pressed.
        if (!tap(i_Scene, m_ShopUseCars ? "OpenCarShop" : "OpenShopButton")) {
            if (m_ShopTime <= kStuckTime) return true;
            m_ShopAfterLevel = false;
            return false;
        }
        m_ShopAfterLevel = false;
        m_NextShopIsCars = !m_ShopUseCars;
        m_ShopStep = eShopStep::Open;
        m_ShopTime = 0.0f;
        return true;
    }
    case eShopStep::Open:
        if (!open) return true;
        if (shops->ActiveShop() == eItemType::Front) {
            // The car shop opens on the fronts: the rears' tab when only they have something to buy.
            if (!shops->HasSomethingToBuy(eItemType::Front)) tap(i_Scene, "Tab 1");
        } else {
            // The skins shop opens on the chosen skin's rarity: go to the first tab with something to buy.
            const auto& rarities = shops->GetUsedRarity(shops->ActiveShop());
            for (size_t i = 0; i < rarities.size(); ++i) {
                const int cost = shops->ShopData().ShopTabData.Get(rarities[i]).RandomSkinCost;
                if (!shops->HasSomethingToBuy(shops->GetCurrentItemsByRarity(rarities[i]), cost)) continue;
                const std::string name = "Tab " + std::to_string(i);
                tap(i_Scene, name.c_str());
                break;
            }
        }
        m_ShopStep = eShopStep::Buy;
        m_SinceTap = 0.0f;
        return true;
    case eShopStep::Buy:
        m_ShopUnlocked = false;
        m_ShopStep = tap(i_Scene, "Unlock Cash Random Button") ? eShopStep::Wait : eShopStep::Close;
        return true;
    case eShopStep::Wait:
        // The unlock selects the new item and stores it: the car wears it from the next level.
        if (m_ShopUnlocked) m_ShopStep = eShopStep::Close;
        return true;
    case eShopStep::Close:
        if (open) {
            tap(i_Scene, "CloseButton");
            return true;
        }
        m_ShopStep = eShopStep::None;
        recordShopping();
        return false;
    }
    return false;
}

std::string Autopilot::Line(const AutopilotLevelResult& i_Result) {
    char line[240];
    std::snprintf(line, sizeof line, "level %d: %s in %.1f s, %d of %d enemies killed%s%s%s", i_Result.Level,
                  i_Result.Won ? "won" : "lost", double(i_Result.Seconds), i_Result.EnemiesKilled, i_Result.Enemies,
                  i_Result.TimedOut ? " (time limit)" : "", i_Result.Theme.empty() ? "" : ", theme ",
                  i_Result.Theme.c_str());
    return line;
}

std::string Autopilot::ReportJson(uint32_t i_Seed) const {
    nlohmann::json levels = nlohmann::json::array();
    int won = 0;
    for (const AutopilotLevelResult& r : m_Results) {
        won += r.Won ? 1 : 0;
        levels.push_back(
            {{"level", r.Level},
             {"result", r.Won ? "won" : "lost"},
             {"seconds", std::round(r.Seconds * 100.0f) / 100.0f},
             {"enemiesKilled", r.EnemiesKilled},
             {"enemies", r.Enemies},
             {"timedOut", r.TimedOut},
             {"residentKB", r.ResidentKB},
             {"pooledObjects", r.PooledObjects},
             {"coinsEarned", r.CoinsEarned},
             {"coinsSpent", r.CoinsSpent},
             {"theme", r.Theme},
             {"coins", r.Coins},
             {"unlocked", r.Unlocked},
             {"car", r.Car},
             {"adsShown",
              {{"banner", r.BannersShown}, {"interstitial", r.InterstitialsShown}, {"rewarded", r.RewardedShown}}},
             {"adCoins", r.AdCoins}});
    }
    int adCoins = 0, interstitials = 0;
    for (const AutopilotLevelResult& r : m_Results) adCoins += r.AdCoins, interstitials += r.InterstitialsShown;
    nlohmann::json report{{"seed", i_Seed},
                          {"levelsPlayed", int(m_Results.size())},
                          {"won", won},
                          {"lost", int(m_Results.size()) - won},
                          {"rewardedVideos",
                           {{"offered", m_AdTotals.Offered},
                            {"watched", m_AdTotals.Watched},
                            {"closedEarly", m_AdTotals.ClosedEarly},
                            {"failed", m_AdTotals.Failed},
                            {"coinsPaid", adCoins}}},
                          {"interstitialsShown", interstitials},
                          {"levels", levels}};
    return report.dump(2) + "\n";
}
