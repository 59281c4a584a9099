// The catalogue rules through the real shop manager and store: first items, unlocks and selections, previews,
// video counting, level rewards, something to buy, the random-unlock sequence and the catalogue's checks.
#include <set>
#include <string>
#include <vector>

#include "core/GameTestSupport.h"
#include "engine/assets/AssetError.h"
#include "engine/core/Random.h"
#include "engine/platform/KeyValueStore.h"
#include "shop/ShopManager.h"
#include "storage/StorageManager.h"

using namespace QuorvelSDKSlim::Shop;

namespace {

// Skins at levels 0, 3, 5, 5 (one a three-video item); one front and one rear.
const char* kCatalogue = R"({
  "Shops": {
    "ShopData": {
      "Skin": {"m_Items": [
        {"Name": "A", "ItemRarity": "Common", "RequiredLevel": 0},
        {"Name": "B", "ItemRarity": "Common", "RequiredLevel": 3},
        {"Name": "C", "ItemRarity": "Rare", "RequiredLevel": 5},
        {"Name": "D", "ItemRarity": "Common", "RequiredLevel": 5, "UnlockMethod": "WatchAD", "RequiredAdsToWatch": 3}]},
      "Front": {"m_Items": [{"Name": "F", "ItemRarity": "Common"}]},
      "Rear": {"m_Items": [{"Name": "R", "ItemRarity": "Common"}]}
    },
    "ShopTabData": {"Tabs": {"Common": {"RandomSkinCost": 200}, "Rare": {"RandomSkinCost": 400}}}
  },
  "ShopSettings": {"RandomUnlock": {"SequenceLength": 6}}
})";

// Drives the shop manager with a small fixed catalogue whose levels, rarities and costs are chosen
// so that each rule has a case on both sides of its limit. The fixture installs that catalogue
// before a test first asks for an item, and sets a level that puts every item within reach. Tests
// then act through the manager or directly on items, and read the outcome from return values, from
// the unlock and select events, or from the progress store. The catalogue tests at the end need no
// fixture: they parse the text themselves and look at the derived fields or at the error.
class ShopManagerTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The second argument is the file name that parse errors report; the text itself comes
        // from the constant above.
        ShopConfig::SetInstance(ShopConfig::FromText(kCatalogue, "config/Shop.json"));
        // Level 10 lies above the highest RequiredLevel, 5, so the level bars no item until a test
        // lowers it.
        StorageManager::Instance()->SetCurrentLevel(10);
    }
    void TearDown() override {
        ShopConfig::SetInstance(nullptr);
        GameTest::TearDown();
    }
    ShopManager& Shop() { return *ShopManager::Instance(); }
    // Indexes 0 to 3 are A to D. The reference belongs to the installed catalogue, so fetch it
    // again after installing another one, as the restart test does.
    const ItemData& Skin(int i) { return Shop().GetItems(eItemType::Skin)[size_t(i)]; }
};

TEST_F(ShopManagerTest, AFreshInstallHasEveryShopsFirstItemUnlockedAndSelectedAndNothingElse) {
    for (eItemType type : {eItemType::Skin, eItemType::Front, eItemType::Rear}) {
        EXPECT_EQ(Shop().GetSelectedItem(type).Index, 0) << int(type);
        for (const ItemData& item : Shop().GetItems(type))
            EXPECT_EQ(item.IsUnlocked(), item.Index == 0) << item.Identifier();
    }
    // The identifier joins the type, the name and the list index, so renaming or moving an item
    // changes it.
    EXPECT_EQ(Skin(2).Identifier(), "Shop_Skin_C_2");
    // Locking the first item has no lasting effect.
    Skin(0).LockItem();
    EXPECT_TRUE(Skin(0).IsUnlocked());
}

TEST_F(ShopManagerTest, UnlockingStoresTheItemRaisesUnlockBeforeSelectAndSurvivesARestart) {
    // Both listeners write to one list, which is what makes the order between the two events
    // visible.
    std::vector<std::string> events;
    gametest::Listener<const ItemData&> unlock(ShopManager::OnUnlockItem,
                                               [&](const ItemData& i) { events.push_back("unlock " + i.Name); });
    gametest::Listener<const ItemData&> select(ShopManager::OnSelectItem,
                                               [&](const ItemData& i) { events.push_back("select " + i.Name); });
    // A single unlock call must raise both events, since unlocking also selects the item.
    Shop().UnlockItem(Skin(2));
    EXPECT_EQ(events, (std::vector<std::string>{"unlock C", "select C"}));
    NewRun();
    // The catalogue is parsed again so that no item object survives the restart; the unlock and
    // the selection can then only come from the store.
    ShopConfig::SetInstance(ShopConfig::FromText(kCatalogue, "config/Shop.json"));
    EXPECT_TRUE(Skin(2).IsUnlocked());
    EXPECT_EQ(Shop().GetSelectedItem(eItemType::Skin).Name, "C");
}

TEST_F(ShopManagerTest, APreviewIsShownButNotStoredAndResetSelectionShowsTheStoredItemAgain) {
    std::vector<std::string> shown;
    gametest::Listener<const ItemData&> select(ShopManager::OnSelectItem,
                                               [&](const ItemData& i) { shown.push_back(i.Name); });
    // D is still locked here: a preview does not need the item to be unlocked.
    Shop().SelectItem(Skin(3), true);
    EXPECT_TRUE(Shop().IsPossibleElementSelected());
    EXPECT_EQ(Shop().GetSelectedItem(eItemType::Skin).Name, "A");
    // The first reset raises a select event for the stored A; the second must raise none, so the
    // list ends with two names and not three.
    Shop().ResetSelection();
    Shop().ResetSelection(); // no preview left: nothing
    EXPECT_EQ(shown, (std::vector<std::string>{"D", "A"}));
}

TEST_F(ShopManagerTest, AThreeVideoItemStaysLockedAtTwoAndUnlocksOnTheThird) {
    const ItemData& d = Skin(3);
    // The return value tells whether this video completed the count: false at 1 and 2 of 3, true
    // at 3.
    EXPECT_FALSE(d.OnAdWatched());
    EXPECT_FALSE(d.OnAdWatched());
    EXPECT_EQ(d.WatchedAds(), 2);
    EXPECT_FALSE(d.IsUnlocked());
    EXPECT_TRUE(d.OnAdWatched());
}

TEST_F(ShopManagerTest, AStoredSelectionOutsideTheListFallsBackToTheFirstItemAndIsMended) {
    // The skin list has four entries, so 9 lies past its end. Reading the selection is also what
    // writes the mended 0 back.
    ProgressStore::Get().SetInt("Skin", 9);
    EXPECT_EQ(Shop().GetSelectedItem(eItemType::Skin).Index, 0);
    // The default of -1 differs from the expected 0, so a deleted key would not pass for a mended
    // one.
    EXPECT_EQ(ProgressStore::Get().GetInt("Skin", -1), 0);
    ProgressStore::Get().SetInt("Front", -1);
    EXPECT_EQ(Shop().GetSelectedItem(eItemType::Front).Name, "F");
}

TEST_F(ShopManagerTest, LevelRewardLookupsTakeTheNearestLevelAndTheFirstItemOnATie) {
    struct Case {
        int level;
        const char* next;
        const char* previous;
    };
    // The next item has the lowest level at or above the one asked for, the previous item the
    // highest level strictly below it. Level 4 lies between B (3) and C (5). Level 5 gives C as
    // next, since C stands before D at the same level, and B as previous. Level 6 has no next
    // item, and level 0 has no previous one. Null stands for no item.
    for (auto c : {Case{4, "C", "B"}, {3, "B", "A"}, {0, "A", nullptr}, {5, "C", "B"}, {6, nullptr, "C"}}) {
        const ItemData* next = Shop().GetItemToFill(c.level);
        const ItemData* previous = Shop().GetPreviousItemToFill(c.level);
        EXPECT_EQ(next ? next->Name.c_str() : "none", std::string(c.next ? c.next : "none")) << "level " << c.level;
        EXPECT_EQ(previous ? previous->Name.c_str() : "none", std::string(c.previous ? c.previous : "none"))
            << "level " << c.level;
    }
    // The current lookups are for the level just won.
    StorageManager::Instance()->SetCurrentLevel(5);
    EXPECT_EQ(Shop().GetCurrentItemToFill()->Name, "C");
    EXPECT_EQ(Shop().GetPreviousItemToFill()->Name, "B");
}

TEST_F(ShopManagerTest, SomethingToBuyNeedsTheCostAReachedRandomLockedItem) {
    // The common skins are A, B and D. A is unlocked from the start and D is unlocked by videos,
    // so B alone can be bought with coins.
    const auto& common = Shop().GetItemsByRarity(eItemType::Skin, eItemRarity::Common);
    // One coin short of the cost is not enough, while exactly 200 is.
    Shop().SetCoinsAmount(199);
    EXPECT_FALSE(Shop().HasSomethingToBuy(common, 200));
    Shop().SetCoinsAmount(200);
    EXPECT_TRUE(Shop().HasSomethingToBuy(common, 200));
    StorageManager::Instance()->SetCurrentLevel(2); // B needs level 3; D is a video item
    EXPECT_FALSE(Shop().HasSomethingToBuy(common, 200));
    // The lookup over the whole shop fails as well, because the rare C needs level 5.
    EXPECT_FALSE(Shop().HasSomethingToBuy(eItemType::Skin));
    StorageManager::Instance()->SetCurrentLevel(10);
    // With B unlocked the common tab has nothing left to sell, so from here on the answer depends
    // on C alone.
    Skin(1).UnlockItem();
    EXPECT_FALSE(Shop().HasSomethingToBuy(common, 200));
    // The Rare tab costs 400.
    EXPECT_FALSE(Shop().HasSomethingToBuy(eItemType::Skin));
    Shop().SetCoinsAmount(400);
    EXPECT_TRUE(Shop().HasSomethingToBuy(eItemType::Skin));
}

TEST_F(ShopManagerTest, TheUnlockSequenceHasOneStepForOneCandidateAndAlternatesBetweenTwo) {
    // The sequence holds positions in this list, not item indexes. The null stands for an empty
    // cell and must be skipped.
    std::vector<const ItemData*> cells{&Skin(0), &Skin(1), nullptr, &Skin(3)};
    std::vector<int> sequence;
    // The arguments are the wanted length, 6, and the player's level, 10. A lone candidate gives
    // one step instead of six, as there is nothing to alternate with.
    ShopManager::BuildUnlockSequence(cells, 6, 10, sequence);
    EXPECT_EQ(sequence, std::vector<int>{1}); // A unlocked, D a video item
    // C has item index 2 but goes into cell 4, so the values 1 and 4 expected below tell cells
    // from item indexes.
    cells.push_back(&Skin(2));
    for (uint32_t seed = 1; seed < 20; ++seed) {
        engine::Random::InitState(seed);
        ShopManager::BuildUnlockSequence(cells, 6, 10, sequence);
        ASSERT_EQ(sequence.size(), 6u) << "seed " << seed;
        // With two candidates and no equal neighbours, the sequence can only be 1, 4, 1, 4, 1, 4
        // or its mirror image.
        for (size_t i = 1; i < sequence.size(); ++i) EXPECT_NE(sequence[i], sequence[i - 1]) << "seed " << seed;
        for (int cell : sequence) EXPECT_TRUE(cell == 1 || cell == 4) << "seed " << seed;
    }
    // At level 4 C (level 5) is out of reach; at level 2 B (level 3) too.
    ShopManager::BuildUnlockSequence(cells, 6, 4, sequence);
    EXPECT_EQ(sequence, std::vector<int>{1});
    // The vector still holds the 1 of the call before, so an empty result shows that the output is
    // cleared first and not appended to.
    ShopManager::BuildUnlockSequence(cells, 6, 2, sequence);
    EXPECT_TRUE(sequence.empty());
}

TEST_F(ShopManagerTest, TheSequenceShuffleDependsOnTheSeedAndReplaysWithIt) {
    std::vector<const ItemData*> cells;
    for (const ItemData& item : Shop().GetItems(eItemType::Skin)) cells.push_back(&item);
    std::set<std::vector<int>> seen;
    std::vector<int> first, again;
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        engine::Random::InitState(seed);
        ShopManager::BuildUnlockSequence(cells, 6, 10, first);
        // Seeded again because the first call may have drawn from the shared generator; the replay
        // has to start from the same state.
        engine::Random::InitState(seed);
        ShopManager::BuildUnlockSequence(cells, 6, 10, again);
        EXPECT_EQ(first, again);
        seen.insert(first);
    }
    // Only B and C qualify, in cells 1 and 2, so just two sequences are possible and both must
    // turn up within the eight seeds.
    EXPECT_GT(seen.size(), 1u);
}

TEST_F(ShopManagerTest, DeveloperUnlockAllAndLockAllReachEveryItemExceptTheAlwaysUnlockedFirst) {
    Shop().ShopData().UnlockAllItems();
    for (const ItemData& item : Shop().GetItems(eItemType::Skin)) EXPECT_TRUE(item.IsUnlocked()) << item.Name;
    // Locks one shop only, while the unlock above goes through the whole catalogue.
    Shop().LockAllItems(eItemType::Skin);
    for (const ItemData& item : Shop().GetItems(eItemType::Skin)) EXPECT_EQ(item.IsUnlocked(), item.Index == 0);
    EXPECT_TRUE(Shop().GetItems(eItemType::Front)[0].IsUnlocked());
}

// Parses the catalogue without installing it: the derived fields must already be filled in when
// FromText returns.
TEST(ShopCatalogue, UpkeepGivesIndexesOrdersAndRaritiesInOrderOfFirstAppearance) {
    auto config = ShopConfig::FromText(kCatalogue, "config/Shop.json");
    const ShopData& skins = config->Shops.ShopData.at(eItemType::Skin);
    EXPECT_EQ(skins.UsedRarity(), (std::vector<eItemRarity>{eItemRarity::Common, eItemRarity::Rare}));
    std::vector<int> orders;
    for (const ItemData& item : skins.Items()) orders.push_back(item.Order);
    // The order counts within a rarity: A, B and D are 0, 1 and 2 among the common skins, and C
    // starts again at 0 as the first rare one.
    EXPECT_EQ(orders, (std::vector<int>{0, 1, 0, 2}));
    // Position 2 counts within the rarity; in the whole shop D has index 3.
    EXPECT_EQ(skins.GetItemsByRarity(eItemRarity::Common)[2]->Name, "D");
    // A rarity that no item uses gives an empty list, not an error.
    EXPECT_TRUE(skins.GetItemsByRarity(eItemRarity::Epic).empty());
    // The text gives no label, so the rarity's name takes its place.
    EXPECT_EQ(config->Shops.ShopTabData.Tabs.at(eItemRarity::Rare).Label, "Rare");
}

TEST(ShopCatalogue, ABadEntryNamesTheFileAndTheField) {
    struct Case {
        std::string from, to, message;
    };
    // Each case breaks one rule by replacing one piece of the valid text. The paths count items
    // from 0, so item 1 is B. A repeated name is reported at its second bearer, and an unknown
    // field such as Price is refused, not ignored. Replacing the Rare tab leaves C with a rarity
    // that has no settings.
    const std::vector<Case> cases{
        {R"("Name": "B")", R"("Name": "A")", "config/Shop.json: /Shops/ShopData/Skin/m_Items/1/Name: the name \"A\""},
        {R"("RequiredAdsToWatch": 3)", R"("RequiredAdsToWatch": 0)",
         "/Shops/ShopData/Skin/m_Items/3/RequiredAdsToWatch: a WatchAD item needs"},
        {R"("ItemRarity": "Rare")", R"("ItemRarity": "Legendary")",
         "/Shops/ShopData/Skin/m_Items/2/ItemRarity: unknown"},
        {R"("RequiredLevel": 3)", R"("RequiredLevel": 3, "Price": 3)", "/Shops/ShopData/Skin/m_Items/1/Price: unknown"},
        {R"("Rare": {"RandomSkinCost": 400})", R"("Epic": {})",
         "/Shops/ShopTabData/Tabs: no tab settings for the rarity Rare"},
        {R"("Rear": {"m_Items": [{"Name": "R", "ItemRarity": "Common"}]})", R"("Rear": {"m_Items": []})",
         "/Shops/ShopData/Rear/m_Items: a shop needs at least one item"},
        {R"("RequiredLevel": 3)", R"("RequiredLevel": -3)", "/Shops/ShopData/Skin/m_Items/1/RequiredLevel"},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so the mistakes never add up and the error belongs
        // to this case alone.
        std::string text = kCatalogue;
        const size_t at = text.find(c.from);
        // If the catalogue text is reworded, this stops with the missing piece; replacing at npos
        // would throw an out-of-range error instead.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        try {
            // The result is dropped because the call has to throw; reaching the next line means
            // the bad text was accepted.
            ShopConfig::FromText(text, "config/Shop.json");
            ADD_FAILURE() << "accepted: " << c.to;
        } catch (const engine::AssetError& e) {
            // The expected text may stand anywhere in the message, so the wording around it can
            // change while the path must stay.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

} // namespace
