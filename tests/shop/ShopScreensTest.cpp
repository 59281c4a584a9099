// The two shop screens as the game ships them, driven by taps: the car shop's fronts and rears tabs, its turning
// preview and its assemble button; the random unlock for coins with its price, its order of events and its locks;
// the video buttons, grey without an ad network and counting a video towards a previewed item with a scripted one.
#include <memory>
#include <string>
#include <vector>

#include "../ads/FakeMediationNetwork.h"
#include "../screens/UiTestSupport.h"
#include "ads/AdsManager.h"
#include "animators/Rotator.h"
#include "collectables/CollectableManager.h"
#include "config/AnimationData.h"
#include "config/GameConfig.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/platform/KeyValueStore.h"
#include "remote/RemoteSettingsManager.h"
#include "shop/CarShopScreen.h"
#include "shop/PreviewSelector.h"
#include "shop/ShopButtonsController.h"
#include "shop/ShopItem.h"
#include "shop/ShopManager.h"
#include "shop/ShopRewardController.h"
#include "shop/ShopTab.h"
#include "shop/ShopTabController.h"
#include "shop/ShopsData.h"
#include "storage/ProgressStore.h"
#include "storage/StorageManager.h"
#include "vehicles/Skin.h"
#include "widgets/ExtendedButton_RV.h"

using namespace engine;
using namespace QuorvelSDKSlim::Shop;
using QuorvelSDKSlim::Collectable::eCollectableType;

namespace {

// Load builds one tree from this: both shop screens side by side and a counter, whose "Counter"
// object later becomes the parent of the flying collectables. Since the two screens share a root,
// widgets have to be looked up under their own screen.
const std::string kMenus =
    uitest::MenusWithCounterJson(R"({"template": "ui/Screen_Shop.json"}, {"template": "ui/CarShopScreen.json"})");

// Collectables shown in the interface come from a pool keyed "CollectableUI", filled with eight
// copies at the start. Load instantiates it before the menus so that the pool is there when the
// screens and the currency manager come up.
constexpr const char* kPools = R"({"name": "Pools", "components": [{"type": "PoolManager",
    "PoolItemsDefinition": {"CollectableUI": {"Template": "prefabs/ui/CollectableUI.json", "InitialQuantity": 8}}}]})";

// Runs the shipped prefabs and configuration against a scripted ad network. A test calls Load once
// before anything else, because the screen, preview and manager pointers are null until then;
// settings the managers must see at start-up, such as whether a video is available, go in before
// that call.
class ShopScreensTest : public uitest::MenuTest {
protected:
    // The order matters: the base prepares the scene, then the asset root moves to the shipped
    // assets and the cache is emptied, so that nothing read from another root is reused when the
    // configuration is loaded.
    void SetUp() override {
        MenuTest::SetUp();
        Assets::SetRoot(GEARSAW_SOURCE_ASSETS);
        Assets::ClearCache();
        GameConfig::SetInstance(GameConfig::LoadAsset());
        // These instances are static and outlive a test, so whatever shop configuration an earlier
        // test installed is dropped here.
        ShopConfig::SetInstance(nullptr);
        auto& hud = GameConfig::Instance()->HUD;
        hud.AnimationData = TemplateRef{"config/AnimationData.json"};
        // Called after the reference above has been replaced, so that the current animation data
        // is not one resolved from an earlier configuration.
        QuorvelSDKSlim::Collectable::AnimationData::ResetCurrent();
    }
    // Clears the static instances before the base takes the scene down, so the next test starts
    // without this test's shop configuration or animation data.
    void TearDown() override {
        ShopConfig::SetInstance(nullptr);
        QuorvelSDKSlim::Collectable::AnimationData::ResetCurrent();
        MenuTest::TearDown();
    }
    /// The managers with a scripted ad network, the coin counter, the two shop screens and the car preview; the
    /// player has reached `i_Level` with `i_Coins` coins.
    void Load(int i_Level, int i_Coins) {
        // The managers are assembled under an inactive parent so that none of them wakes half
        // built. Start then brings them up together, with the fields set in between already in
        // place.
        GameObject* managers = Scene().CreateInactiveGameObject("Managers");
        Scene().CreateGameObject("Storage", managers->GetTransform())->AddComponent<StorageManager>();
        Scene().CreateGameObject("Remote", managers->GetTransform())->AddComponent<RemoteSettingsManager>();
        Scene().CreateGameObject("Menus", managers->GetTransform())->AddComponent<MenuManager>();
        Scene().CreateGameObject("Shop", managers->GetTransform())->AddComponent<ShopManager>();
        m_Ads = Scene().CreateGameObject("Ads", managers->GetTransform())->AddComponent<AdsManager>();
        // Has to be set before Start, since the ads manager is to come up with the scripted
        // network and not look for another one.
        m_Ads->MediationNetwork = m_Network;
        Start({managers});
        // Taken once the manager is running: the fake network then delivers its callbacks through
        // the same dispatcher as the manager, which is why tests run a few frames after closing a
        // video.
        m_Network->Dispatcher = m_Ads->Dispatcher();
        // Storage can be reached through its instance only after Start, and the level and coins
        // are written before the menus exist, so the screens find the wanted progress when they
        // first read it.
        StorageManager::Instance()->SetCurrentLevel(i_Level);
        StorageManager::Instance()->SetCoinsAmount(i_Coins);
        InstantiateJson(Scene(), kPools, "pools");
        m_Ui = InstantiateJson(Scene(), kMenus, "menus");
        m_Preview = Instantiate(TemplateRef{"prefabs/CarPreview.json"});
        auto* currency =
            Scene().CreateGameObject("Currency")->AddComponent<QuorvelSDKSlim::Collectable::CollectableManager>();
        // The parent override and the counter are set first and the HUD is wired last, so the
        // wiring already finds where collectables belong.
        currency->m_IsOverrideCollectableParent = true;
        currency->SetDefaultCollectableParent(m_Ui->FindDescendant("Counter"));
        currency->WireHud();
        // Lets start-up work and opening animations settle, so that the first tap of a test does
        // not land on a screen that is still moving.
        Frames(150);
    }
    // Neither lookup is checked: a name that is not in the menus, or an object without the
    // component, crashes the test instead of failing an expectation.
    template <class T> T* Screen(const char* i_Name) { return m_Ui->FindDescendant(i_Name)->GetComponent<T>(); }
    // Searches below the given screen and not from the menus root, because both screens have
    // widgets of the same name, for example "Unlock Cash Random Button" and "Tab 1".
    GameObject* Widget(Screen_Shop* i_Screen, const char* i_Name) {
        return i_Screen->GetGameObject()->FindDescendant(i_Name);
    }
    /// The names the screen's visible cells show, in order.
    static std::vector<std::string> Shown(Screen_Shop* i_Screen) {
        std::vector<std::string> names;
        // A cell may be null, switched off or without an item, and such cells are skipped. After a
        // change of tab the result therefore lists what the player sees, not what the screen keeps
        // in reserve.
        for (const auto& cell : i_Screen->Cells())
            if (cell && cell->GetGameObject()->ActiveSelf() && cell->Item()) names.push_back(cell->Item()->Name);
        return names;
    }
    // Unlike Shown, this does not ask whether the cell is active; it returns the first one holding
    // the named item, or null. The callers dereference the result, so the item has to be on the
    // tab that is open.
    ShopItem* Cell(Screen_Shop* i_Screen, const std::string& i_Name) {
        for (const auto& cell : i_Screen->Cells())
            if (cell && cell->Item() && cell->Item()->Name == i_Name) return cell.Get();
        return nullptr;
    }
    std::string PreviewShows(eItemType i_Type) {
        // Asks the selector responsible for the part type. Having no skin shown becomes the text
        // "none", so a failed comparison prints something readable and no null is dereferenced.
        Skin* skin = m_Preview->GetComponent<CarPartEnabler>()->Selector(i_Type)->ShownSkin();
        return skin ? skin->Name() : "none";
    }
    int Coins() { return StorageManager::Instance()->CoinsAmount(); }
    // Tests the condition before each frame and once more after the last. With a limit of 120 it
    // advances at most 120 frames, and it advances none if the condition already holds.
    template <class F> bool Until(F i_Condition, int i_Frames = 1200) {
        for (int i = 0; i < i_Frames; ++i) {
            if (i_Condition()) return true;
            Frames(1);
        }
        return i_Condition();
    }

    // Created with the fixture and shared with the ads manager, so a test can script it before
    // Load and still read afterwards which videos were requested.
    std::shared_ptr<FakeMediationNetwork> m_Network = std::make_shared<FakeMediationNetwork>();
    // These three belong to the scene. The fixture only keeps their addresses and must not delete
    // them.
    AdsManager* m_Ads = nullptr;
    GameObject* m_Ui = nullptr;
    GameObject* m_Preview = nullptr;
};

} // namespace

TEST_F(ShopScreensTest, TheCarShopShowsFrontsThenRearsOnAPreviewAndItsAssembleAndCloseButtonsCloseIt) {
    // Level 5 decides which parts are reached. The 0 coins matter too: the draw button is expected
    // to be visible further down although nothing can be paid, so its visibility depends on the
    // candidates and not on the purse.
    Load(5, 0);
    auto* screen = Screen<CarShopScreen>("CarShopScreen");
    ShopManager::Instance()->OpenCarShop(eItemType::Front);
    Frames(60);
    ASSERT_TRUE(screen->GetGameObject()->ActiveSelf());
    EXPECT_EQ(screen->TabController()->TabsInUse().size(), 2u) << "fronts and rears, both under the Common settings";
    EXPECT_EQ(Shown(screen), (std::vector<std::string>{"Ram", "Plough", "Spear", "Crusher"}));
    EXPECT_TRUE(m_Preview->ActiveSelf()) << "the preview turns while the car shop is open";
    EXPECT_EQ(PreviewShows(eItemType::Front), "Ram");

    // Tabs are numbered from 0, so this is the second one. In the car shop each tab has its own
    // item type, hence the active shop changes from Front to Rear along with the cells.
    Tap(Widget(screen, "Tab 1"));
    EXPECT_EQ(Shown(screen), (std::vector<std::string>{"Sport", "Monster", "Rocket", "Truck"}));
    EXPECT_EQ(ShopManager::Instance()->ActiveShop(), eItemType::Rear);
    // Monster is reached at level 5 but locked: the draw is offered; choosing the stored rear keeps the shop open.
    EXPECT_TRUE(Widget(screen, "Unlock Cash Random Button")->ActiveSelf());
    Tap(Cell(screen, "Sport")->GetGameObject()->FindDescendant("Button"));
    EXPECT_TRUE(screen->GetGameObject()->ActiveSelf());

    struct Case {
        const char* Button;
    };
    for (const Case c : {Case{"AssembleButton"}, Case{"CloseButton"}}) {
        // The first button is tapped on the screen that is still open on the rears. That closes
        // it, so the second turn has to open the shop again before its own button can be reached.
        if (!screen->GetGameObject()->ActiveSelf()) {
            ShopManager::Instance()->OpenCarShop(eItemType::Front);
            Frames(60);
        }
        Tap(Widget(screen, c.Button));
        // Closing takes some frames, so the test polls for up to 120 of them. The preview is then
        // checked without another frame, which means it must be off no later than the screen.
        EXPECT_TRUE(Until([&] { return !screen->GetGameObject()->ActiveSelf(); }, 120)) << c.Button;
        EXPECT_FALSE(m_Preview->ActiveSelf()) << c.Button << ": the preview stops with the screen";
    }
}

TEST_F(ShopScreensTest, ARandomUnlockForCoinsNeedsThePriceThenLocksTheScreenAndUnlocksBeforeSelecting) {
    // One coin below the price: the draw costs 200, as the second half shows by going from 200 to
    // 0.
    Load(5, 199);
    auto* screen = Screen<Screen_Shop>("Screen_Shop");
    ShopManager::Instance()->OpenShop(eItemType::Skin);
    Frames(60);
    GameObject* buy = Widget(screen, "Unlock Cash Random Button");
    ASSERT_TRUE(buy->ActiveSelf());
    // The button stays visible below the price, so the refusal shows in the unchanged coins and in
    // the draw that does not start.
    Tap(buy);
    EXPECT_EQ(Coins(), 199) << "199 coins buy nothing";
    EXPECT_FALSE(screen->IsUnlockRunning());

    std::vector<std::string> events;
    // Writes both events into one list, which keeps their relative order; two separate lists could
    // not show that the unlock comes before the selection.
    struct Recorder {
        std::vector<std::string>* Events;
        void Unlock(const ItemData& i_Item) { Events->push_back("unlock " + i_Item.Name); }
        void Select(const ItemData& i_Item) { Events->push_back("select " + i_Item.Name); }
    } recorder{&events};
    // Subscribed after the refused tap, so the list holds only what the paid draw raises.
    ShopManager::OnUnlockItem.Subscribe(&recorder, &Recorder::Unlock);
    ShopManager::OnSelectItem.Subscribe(&recorder, &Recorder::Select);
    StorageManager::Instance()->SetCoinsAmount(200);
    // Gives the screen time to take in the new amount before the tap.
    Frames(2);
    Tap(buy);
    EXPECT_EQ(Coins(), 0) << "the price is paid before the draw";
    // The draw runs over many frames, and the locks can only be observed while it does. An
    // assertion is used because the following checks mean nothing if it has already ended.
    ASSERT_TRUE(screen->IsUnlockRunning());
    EXPECT_FALSE(screen->CloseButton()->Interactable());
    for (const auto& tab : screen->TabController()->TabsInUse())
        EXPECT_FALSE(tab->GetGameObject()->GetComponent<Button>()->Interactable()) << "no tab switch during a draw";
    ASSERT_TRUE(Until([&] { return !screen->IsUnlockRunning(); }));
    // The events are static and hold the address of a local object, so the subscriptions are taken
    // off while the recorder still exists.
    ShopManager::OnUnlockItem.Unsubscribe(&recorder, &Recorder::Unlock);
    ShopManager::OnSelectItem.Unsubscribe(&recorder, &Recorder::Select);

    // Blaze and Viper are the Common tab's candidates at level 5 (Ghost wants videos); the last step wins.
    const ItemData& won = ShopManager::Instance()->GetSelectedItem(eItemType::Skin);
    // The draw is random, so either candidate is accepted, and the remaining checks use the name
    // that actually came out.
    EXPECT_TRUE(won.Name == "Blaze" || won.Name == "Viper") << won.Name;
    EXPECT_TRUE(won.IsUnlocked());
    // Guards the index below: sizes are unsigned, so with fewer than two events the subtraction
    // would wrap to a huge position.
    ASSERT_GE(events.size(), 2u);
    // Only the final pair is compared; events raised by earlier steps of the draw may come before
    // it.
    EXPECT_EQ(events[events.size() - 2], "unlock " + won.Name);
    EXPECT_EQ(events.back(), "select " + won.Name);
    EXPECT_TRUE(screen->CloseButton()->Interactable());
    for (const auto& tab : screen->TabController()->TabsInUse())
        EXPECT_TRUE(tab->GetGameObject()->GetComponent<Button>()->Interactable());
}

TEST_F(ShopScreensTest, VideoButtonsAreGreyWithoutAVideoAndAWatchedVideoCountsForThePreviewedItemOnly) {
    // Set before Load so that the managers start without a video and the button is seen grey
    // first.
    m_Network->RewardVideoAvailable = false;
    Load(5, 0);
    auto* screen = Screen<Screen_Shop>("Screen_Shop");
    ShopManager::Instance()->OpenShop(eItemType::Skin);
    Frames(60);
    auto* random = Widget(screen, "RV Unlock Random Button")->GetComponent<ExtendedButton_RV>();
    ASSERT_TRUE(random->GetGameObject()->ActiveSelf()) << "the Common tab offers a draw for a video";
    EXPECT_FALSE(random->Interactable()) << "no video to show";

    m_Network->RewardVideoAvailable = true;
    // Availability is not pushed to the button within the same call, so the test waits up to 600
    // frames for it to notice.
    ASSERT_TRUE(Until([&] { return random->Interactable(); }, 600)) << "usable as soon as a video is there";

    // A tap on Ghost (2 videos) previews it and offers the video for it; the stored skin stays Rookie.
    Tap(Cell(screen, "Ghost")->GetGameObject()->FindDescendant("Button"));
    auto* watch = Widget(screen, "RV Unlock Button")->GetComponent<ExtendedButton_RV>();
    ASSERT_TRUE(watch->GetGameObject()->ActiveSelf());
    // The two video buttons take turns: the random draw gives way once one particular item is
    // being previewed.
    EXPECT_FALSE(random->GetGameObject()->ActiveSelf());
    // A preview is a pending choice kept beside the stored one, so Ghost can be on show while the
    // selected skin is still Rookie.
    EXPECT_TRUE(ShopManager::Instance()->IsPossibleElementSelected());
    EXPECT_EQ(ShopManager::Instance()->GetSelectedItem(eItemType::Skin).Name, "Rookie");
    // Kept as a reference, so the checks after each video read the current count and not a copy
    // from before the first one.
    const ItemData& ghost = *Cell(screen, "Ghost")->Item();
    ASSERT_TRUE(Until([&] { return watch->Interactable(); }, 600));
    Tap(watch);
    ASSERT_NE(m_Network->LastRewardVideo, nullptr);
    // Plays the network's part: true means the video was watched to its reward. The frames that
    // follow let the result reach the shop.
    m_Network->LastRewardVideo->OnClosed(true);
    Frames(5);
    EXPECT_EQ(ghost.WatchedAds(), 1);
    EXPECT_FALSE(ghost.IsUnlocked()) << "one of two videos";
    EXPECT_EQ(ShopManager::Instance()->GetSelectedItem(eItemType::Skin).Name, "Rookie");

    // The button has to recover after the first video. The second one takes the count from 1 to 2,
    // which meets Ghost's price, and the item is then chosen without another tap.
    ASSERT_TRUE(Until([&] { return watch->Interactable(); }, 600));
    Tap(watch);
    m_Network->LastRewardVideo->OnClosed(true);
    Frames(5);
    EXPECT_TRUE(ghost.IsUnlocked());
    EXPECT_EQ(ShopManager::Instance()->GetSelectedItem(eItemType::Skin).Name, "Ghost") << "unlocked and chosen";
}

TEST_F(ShopScreensTest, APreviewedPartReachesOnlyThePreviewAndATapOutsideTheCellsTakesItBack) {
    Load(30, 0);
    auto* screen = Screen<CarShopScreen>("CarShopScreen");
    ShopManager::Instance()->OpenCarShop(eItemType::Front);
    Frames(60);
    // Crusher is locked behind videos, so the tap can only preview it. That makes the car model
    // and the stored front differ, which the next two checks tell apart.
    Tap(Cell(screen, "Crusher")->GetGameObject()->FindDescendant("Button"));
    EXPECT_EQ(PreviewShows(eItemType::Front), "Crusher") << "the preview shows the video front";
    EXPECT_EQ(ShopManager::Instance()->GetSelectedItem(eItemType::Front).Name, "Ram") << "the stored front stays";
    // This button takes the taps that miss the cells. It drops the pending choice, and the model
    // goes back to the stored Ram.
    Tap(Widget(screen, "Lose Focus Button"));
    EXPECT_EQ(PreviewShows(eItemType::Front), "Ram");
    EXPECT_FALSE(ShopManager::Instance()->IsPossibleElementSelected());
}

// The reward panel: the simple group until a fill completes a skin, back to it when the skin is let go, and after
// the video for it, whether it paid or not.
TEST_F(ShopScreensTest, TheRewardPanelShowsTheNewSkinGroupOnlyForACompleteFillAndAsksForItsOwnVideo) {
    Load(5, 0);
    // The JSON gives the controller no references, so the children's names matter. The buttons are
    // 200 wide and centred at -150 and 150, so they span -250 to -50 and 50 to 250, and a tap on
    // one cannot hit the other.
    GameObject* panel = InstantiateJson(Scene(), R"({"name": "Reward Panel", "components": [
        {"type": "RectTransform", "SizeDelta": [600, 600]}, {"type": "ShopRewardController"}],
      "children": [
        {"name": "Simple Group", "components": [{"type": "RectTransform"}]},
        {"name": "New Skin Group", "components": [{"type": "RectTransform"}]},
        {"name": "Lose Button", "components": [{"type": "RectTransform", "AnchoredPosition": [-150, 0],
          "SizeDelta": [200, 100]}, {"type": "Image", "RaycastTarget": true}, {"type": "ExtendedButton"}]},
        {"name": "Get Button", "components": [{"type": "RectTransform", "AnchoredPosition": [150, 0],
          "SizeDelta": [200, 100]}, {"type": "Image", "RaycastTarget": true}, {"type": "ExtendedButton_RV"}]}]})",
                                        "reward panel");
    // The panel joins the menus already loaded so that it lies on their canvas and can be tapped;
    // false keeps its local placement instead of its world position.
    panel->GetTransform()->SetParent(m_Ui->GetTransform(), false);
    Frames(2);
    auto* reward = panel->GetComponent<ShopRewardController>();
    // Values just short of full must not count: 0.99 still leaves the simple group, and only 1.0
    // brings the skin.
    for (float progress : {0.0f, 0.5f, 0.99f}) {
        reward->OnFillComplete(progress);
        EXPECT_FALSE(reward->IsNewSkinShown()) << progress;
    }
    reward->OnFillComplete(1.0f);
    EXPECT_TRUE(reward->IsNewSkinShown());
    Tap(panel->FindDescendant("Lose Button"));
    EXPECT_FALSE(reward->IsNewSkinShown()) << "letting the skin go";

    // A second complete fill shows that letting the first skin go does not keep the panel from
    // offering another.
    reward->OnFillComplete(1.0f);
    auto* get = panel->FindDescendant("Get Button")->GetComponent<ExtendedButton_RV>();
    ASSERT_TRUE(Until([&] { return get->Interactable(); }, 600));
    Tap(get);
    // The whole list is compared, so this also proves that the lose button requested no video
    // earlier.
    ASSERT_EQ(m_Network->RewardVideosShown, (std::vector<std::string>{"LevelCompleted_ClaimItem"}));
    // False closes the video without a reward.
    m_Network->LastRewardVideo->OnClosed(false);
    Frames(3);
    EXPECT_FALSE(reward->IsNewSkinShown()) << "back to the simple group without the reward too";
}

// The start screen closes for a level and is shown again by the reset after it, without opening anew: its shop
// buttons must take taps again then, or the shops are out of reach from the second level on.
TEST_F(ShopScreensTest, TheShopButtonsOfTheStartScreenWorkAgainAfterTheResetThatShowsIt) {
    Load(5, 0);
    // The start screen gets a canvas of its own, separate from the shop menus that Load created.
    // The tap at the end therefore has to work from one hierarchy into the other.
    GameObject* menus = InstantiateJson(Scene(), R"({"name": "Start UI", "components": [{"type": "Canvas"},
        {"type": "CanvasScaler", "ReferenceResolution": [1080, 1920], "MatchWidthOrHeight": 1}],
      "children": [{"template": "ui/Screen_Welcome.json"}]})",
                                        "start menus");
    auto* welcome = menus->FindDescendant("Screen_Welcome")->GetComponent<MenuScreenBase>();
    welcome->Open(false);
    Frames(30);
    // The starting point is asserted first: if the buttons did not work after a normal opening,
    // the check after the reset would prove nothing.
    for (const char* name : {"OpenShopButton", "OpenCarShop"})
        ASSERT_TRUE(menus->FindDescendant(name)->GetComponentInChildren<Button>()->Interactable()) << name;
    welcome->Close(false);
    Frames(30);
    // Shows the screen again without a call to Open, so whatever Open does to enable the buttons
    // must not be the only place where that happens.
    welcome->Reset();
    Frames(2);
    for (const char* name : {"OpenShopButton", "OpenCarShop"})
        EXPECT_TRUE(menus->FindDescendant(name)->GetComponentInChildren<Button>()->Interactable()) << name;
    // Goes one step past the interactable flag: a real tap on the image must reach the button and
    // open the car shop.
    Tap(menus->FindDescendant("OpenCarShop")->FindDescendant("ButtonImage"));
    Frames(30);
    EXPECT_TRUE(Screen<CarShopScreen>("CarShopScreen")->GetGameObject()->ActiveSelf());
}

// A shop's turning, dancing preview: empty and turning when shown, then each shown item of its type (previews
// included) with a dance from its list; other types leave it as it is.
TEST_F(ShopScreensTest, ThePreviewModelStartsEmptyTurnsAndDancesForEachShownItemOfItsType) {
    Load(1, 0);
    // Built inactive so the test can change the turntable before the selector wakes. Rookie is
    // active in the JSON, so an empty preview after activation means that the selector hid it.
    GameObject* model = InstantiateJson(Scene(), R"({"name": "Preview", "active": false,
      "components": [{"type": "PreviewSelector", "m_Type": "Skin", "m_DanceClips": [3, 5]}],
      "children": [
        {"name": "Turntable", "components": [{"type": "Rotator", "FinalLocalRotation": [0, 360, 0]}]},
        {"name": "Rookie", "components": [{"type": "Skin", "m_ItemName": "Rookie"}]},
        {"name": "Ghost", "active": false, "components": [{"type": "Skin", "m_ItemName": "Ghost"}]}]})",
                                        "preview");
    auto* preview = model->GetComponent<PreviewSelector>();
    // Switched off on purpose: the turntable running afterwards can then only come from showing
    // the preview.
    model->FindDescendant("Turntable")->GetComponent<Rotator>()->SetEnabled(false);
    model->SetActive(true);
    EXPECT_EQ(preview->ShownSkin(), nullptr) << "empty until the shop shows an item";
    EXPECT_TRUE(model->FindDescendant("Turntable")->GetComponent<Rotator>()->Enabled());

    // The position in the list is checked by name right away, so a change in the item order fails
    // here and not in a confusing later line.
    const ItemData& ghost = ShopManager::Instance()->GetItems(eItemType::Skin)[3];
    ASSERT_EQ(ghost.Name, "Ghost");
    // The second argument makes this a preview instead of a stored choice.
    ShopManager::Instance()->SelectItem(ghost, true);
    ASSERT_NE(preview->ShownSkin(), nullptr);
    EXPECT_EQ(preview->ShownSkin()->Name(), "Ghost") << "a preview reaches the preview model";
    // The dance is picked from the list, so either of its two entries is right.
    EXPECT_TRUE(preview->LastDance() == 3 || preview->LastDance() == 5) << preview->LastDance();

    ShopManager::Instance()->SelectItem(ShopManager::Instance()->GetItems(eItemType::Front)[1], true);
    EXPECT_EQ(preview->ShownSkin()->Name(), "Ghost") << "a front leaves the skin preview alone";
    // Drops the choices still pending from the two previews above.
    ShopManager::Instance()->ResetSelection();
}

// The draw is offered on the tabs with something left to win: gone on a tab where every reached Random item is
// owned, back on switching to one with candidates.
TEST_F(ShopScreensTest, TheDrawIsOfferedOnlyOnTabsWithSomethingLeftToWin) {
    // With 1000 coins the price of 200 is no obstacle, so a hidden button can only mean that there
    // is nothing left to draw.
    Load(15, 1000);
    // Unlocks the two Common candidates directly, before the shop opens, so the screen starts with
    // them owned and no draw has to run.
    for (const char* name : {"Blaze", "Viper"})
        for (const ItemData& item : ShopManager::Instance()->GetItems(eItemType::Skin))
            if (item.Name == name) item.UnlockItem();
    auto* screen = Screen<Screen_Shop>("Screen_Shop");
    ShopManager::Instance()->OpenShop(eItemType::Skin);
    Frames(60);
    GameObject* buy = Widget(screen, "Unlock Cash Random Button");
    EXPECT_FALSE(buy->ActiveSelf()) << "Common: only Ghost is locked, and it wants videos";
    // The offer is worked out again for each tab, and going there and back checks both directions
    // of the change.
    Tap(Widget(screen, "Tab 1"));
    EXPECT_TRUE(buy->ActiveSelf()) << "Rare: Bolt, Rogue and Frost are reached";
    Tap(Widget(screen, "Tab 0"));
    EXPECT_FALSE(buy->ActiveSelf());
}
