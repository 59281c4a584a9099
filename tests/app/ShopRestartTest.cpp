// A purchase in the car shop survives a restart of the program: the real game, tapped through the welcome screen's
// CARS button, a random unlock for coins and the close button, then started again on the same data folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include <nlohmann/json.hpp>
#include <string>

#include "app/AppOptions.h"
#include "app/Runner.h"
#include "core/GameTestSupport.h"
#include "engine/assets/Assets.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/KeyValueStore.h"
#include "shop/ShopsData.h"
#include "storage/ProgressStore.h"

namespace {

AppOptions Options(const gametest::TempFolder& i_Data) {
    AppOptions options;
    options.Headless = true;
    options.Frames = 1;
    options.DataDir = i_Data.Path().string();
    const char* assets = std::getenv("GEARSAW_ASSETS");
    options.Assets = assets ? assets : GEARSAW_SOURCE_ASSETS;
    return options;
}

struct Stored {
    int Coins, Front;
    bool FrontUnlocked;
};

Stored Read(const gametest::TempFolder& i_Data, const QuorvelSDKSlim::Shop::ShopsData& i_Catalogue) {
    ProgressStore::Close();
    engine::DataDir::Set(i_Data.Path());
    engine::KeyValueStore& store = ProgressStore::Get();
    const int front = int(store.GetInt("Front", 0));
    const auto& fronts = i_Catalogue.ShopData.at(QuorvelSDKSlim::Shop::eItemType::Front).Items();
    const bool unlocked = front >= 0 && front < int(fronts.size()) &&
                          store.GetInt("IsUnlocked" + fronts[size_t(front)].Identifier(), 0) == 1;
    Stored result{int(store.GetInt("Coin", 0)), front, unlocked};
    ProgressStore::Close();
    return result;
}

} // namespace

TEST(ShopRestartTest, AFrontBoughtInTheCarShopIsStillUnlockedAndChosenAfterARestart) {
    gametest::TempFolder data;
    ProgressStore::Close();
    engine::DataDir::Set(data.Path());
    ProgressStore::Get().SetInt("Coin", 1000);
    ProgressStore::Close();

    AppOptions first = Options(data);
    first.StartLevel = 5; // the Plough (level 3) is reachable, nothing later is
    // The draw highlights cells for a few seconds; the taps on the preview in between land on nothing.
    first.Actions.Taps = {"OpenCarShop", "Preview Stage", "Unlock Cash Random Button"};
    for (int i = 0; i < 12; ++i) first.Actions.Taps.push_back("Preview Stage");
    first.Actions.Taps.push_back("CloseButton");
    ASSERT_EQ(RunGame(first), 0);

    engine::Assets::SetRoot(first.Assets);
    const auto config = QuorvelSDKSlim::Shop::ShopConfig::FromText(engine::Assets::LoadJson("config/Shop.json").dump(),
                                                                   "config/Shop.json");
    const QuorvelSDKSlim::Shop::ShopsData* catalogue = &config->Shops;
    const Stored bought = Read(data, *catalogue);
    EXPECT_EQ(bought.Coins,
              1000 - catalogue->ShopTabData.Get(QuorvelSDKSlim::Shop::eItemRarity::Common).RandomSkinCost);
    EXPECT_NE(bought.Front, 0) << "the draw chose the new front";
    EXPECT_TRUE(bought.FrontUnlocked);

    // A second start opens the car shop on the stored choice and changes nothing.
    AppOptions second = Options(data);
    second.Actions.Taps = {"OpenCarShop", "CloseButton"};
    ASSERT_EQ(RunGame(second), 0);
    const Stored after = Read(data, *catalogue);
    EXPECT_EQ(after.Front, bought.Front);
    EXPECT_TRUE(after.FrontUnlocked);
    EXPECT_EQ(after.Coins, bought.Coins);
}
