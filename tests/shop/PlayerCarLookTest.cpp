// The shipped catalogue against the shipped cars: every item has its model, the level rewards always have a next
// item, and the player's car (only the player's) shows the stored skin, front and back with the matching saw.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "../engine/render/OffscreenWindow.h"
#include "core/GameTestSupport.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/render/Material.h"
#include "engine/ui/Sprite.h"
#include "shop/ItemPictures.h"
#include "shop/ShopManager.h"
#include "shop/ShopsData.h"
#include "shop/SkinSelector.h"
#include "storage/StorageManager.h"
#include "vehicles/ItemSelector.h"
#include "vehicles/Skin.h"
#include "vehicles/WeaponPicker.h"

using namespace QuorvelSDKSlim;
using namespace QuorvelSDKSlim::Shop;

namespace {

// Checks the shipped catalogue against the shipped car templates, using the real shop manager and
// store. The fixture points the asset root at the source assets and starts each test without an
// installed ShopConfig. The look tests build cars from templates, then read back the shown model
// by name after a stored choice or a live selection. The picture tests write sprites into the
// items of the shared ShopConfig instance and judge them by their raw texture bytes, so the
// catalogue they change has to be dropped at the end of each test.
class PlayerCarLookTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The root comes before the config load below and before the templates, which the tests
        // name by relative path, so that they are looked up among the shipped assets.
        engine::Assets::SetRoot(GEARSAW_SOURCE_ASSETS);
        GameConfig::SetInstance(GameConfig::LoadAsset());
        // The tests use ShopConfig::Instance() without installing a config, so after this null the
        // catalogue is obtained anew instead of carrying over from an earlier test.
        ShopConfig::SetInstance(nullptr);
    }
    void TearDown() override {
        // The picture tests replace sprites and rename an item in the shared catalogue; dropping
        // it here keeps those changes out of the next test.
        ShopConfig::SetInstance(nullptr);
        GameTest::TearDown();
    }
    // The car must carry an ItemSelector on its root, since the lookup is not checked for null.
    // The first selector of the type wins, and null means the car has none.
    static SkinSelector* Selector(engine::GameObject* i_Car, eItemType i_Type) {
        std::vector<SkinSelector*> selectors;
        i_Car->GetComponent<ItemSelector>()->GetComponentsInChildren(selectors, true);
        for (SkinSelector* s : selectors)
            if (s->Type() == i_Type) return s;
        return nullptr;
    }
    // Both a missing selector and a selector that shows nothing give "none", so a broken car fails
    // as a readable name mismatch instead of a crash.
    static std::string Shown(engine::GameObject* i_Car, eItemType i_Type) {
        SkinSelector* selector = Selector(i_Car, i_Type);
        Skin* skin = selector ? selector->ShownSkin() : nullptr;
        return skin ? skin->Name() : "none";
    }
    // The index is not checked, so it must lie within the shop's list. The reference points into
    // the installed catalogue and must not outlive it.
    const ItemData& Item(eItemType i_Type, int i_Index) {
        return ShopManager::Instance()->GetItems(i_Type)[size_t(i_Index)];
    }
};

TEST_F(PlayerCarLookTest, TheShippedCatalogueHasItsModelsAndAlwaysANextLevelReward) {
    ShopManager* shop = ShopManager::Instance();
    const auto& skins = shop->GetItems(eItemType::Skin);
    // The item counts are lower bounds, so the catalogue may grow without touching this test; the
    // number of skin rarities is exact.
    EXPECT_GE(skins.size(), 12u);
    EXPECT_EQ(shop->GetUsedRarity(eItemType::Skin).size(), 3u);
    EXPECT_GE(shop->GetItems(eItemType::Front).size(), 4u);
    EXPECT_GE(shop->GetItems(eItemType::Rear).size(), 4u);
    int videoItems = 0;
    for (const auto& [type, data] : shop->ShopData().ShopData)
        for (const ItemData& item : data.Items())
            if (item.UnlockMethod == eItemUnlockMethod::WatchAD) {
                ++videoItems;
                // A video item must ask for at least two videos; one that asks for a single video
                // fails here.
                EXPECT_GE(item.RequiredAdsToWatch, 2) << item.Name;
            }
    EXPECT_GE(videoItems, 3);
    // The next reward is asked for levels 1 to 29 and the previous one for levels 2 to 30, so the
    // rewards have to reach level 29 and one has to lie below level 2.
    for (int level = 1; level < 30; ++level) {
        EXPECT_NE(shop->GetItemToFill(level), nullptr) << "level " << level;
        EXPECT_NE(shop->GetPreviousItemToFill(level + 1), nullptr) << "level " << level;
    }

    engine::GameObject* car = engine::Instantiate(engine::TemplateRef{"prefabs/PlayerCar.json"});
    for (eItemType type : {eItemType::Skin, eItemType::Front, eItemType::Rear}) {
        SkinSelector* selector = Selector(car, type);
        ASSERT_NE(selector, nullptr) << ItemTypeName(type);
        // The check runs one way only: each item needs a model of exactly its name, while a model
        // without an item passes.
        std::set<std::string> models;
        for (auto& skin : selector->Skins()) models.insert(skin->Name());
        for (const ItemData& item : shop->GetItems(type))
            EXPECT_TRUE(models.count(item.Name)) << ItemTypeName(type) << " item " << item.Name << " has no model";
    }
}

TEST_F(PlayerCarLookTest, ThePlayersCarShowsTheStoredChoicesAndChangesLiveButNotForPreviewsOrBots) {
    // The choices go into the store before the cars are built, so the first look comes from stored
    // values and not from a selection event.
    ProgressStore::Get().SetInt("Skin", 7);
    ProgressStore::Get().SetInt("Front", 2);
    ProgressStore::Get().SetInt("Rear", 3);
    engine::GameObject* car = engine::Instantiate(engine::TemplateRef{"prefabs/PlayerCar.json"});
    engine::GameObject* bot = engine::Instantiate(engine::TemplateRef{"prefabs/BotCar.json"});
    ItemSelector* parts = car->GetComponent<ItemSelector>();
    EXPECT_EQ(Shown(car, eItemType::Skin), Item(eItemType::Skin, 7).Name);
    EXPECT_EQ(Shown(car, eItemType::Front), Item(eItemType::Front, 2).Name);
    EXPECT_EQ(Shown(car, eItemType::Rear), Item(eItemType::Rear, 3).Name);
    EXPECT_EQ(parts->ActiveFrontPart(), 2);
    EXPECT_EQ(parts->Weapons()->GetActiveWeaponIndex(), 2); // the saw of the front part
    EXPECT_EQ(parts->ActiveSkin(), 7);

    ItemSelector* botParts = bot->GetComponent<ItemSelector>();
    // The bot's parts are noted before the first selection and compared after the last, so the
    // real selections and the preview are all covered.
    const int botFront = botParts->ActiveFrontPart(), botSkin = botParts->ActiveSkin();

    ShopManager* shop = ShopManager::Instance();
    // The car was built with front part 2, so showing part 1 here means the existing car changed
    // without being rebuilt.
    shop->SelectItem(Item(eItemType::Front, 1), false);
    EXPECT_EQ(Shown(car, eItemType::Front), Item(eItemType::Front, 1).Name);
    EXPECT_EQ(parts->Weapons()->GetActiveWeaponIndex(), 1);
    shop->SelectItem(Item(eItemType::Front, 3), true); // a preview
    EXPECT_EQ(Shown(car, eItemType::Front), Item(eItemType::Front, 1).Name);
    shop->SelectItem(Item(eItemType::Skin, 2), false);
    EXPECT_EQ(Shown(car, eItemType::Skin), Item(eItemType::Skin, 2).Name);
    EXPECT_EQ(botParts->ActiveFrontPart(), botFront);
    EXPECT_EQ(botParts->ActiveSkin(), botSkin);

    // A car built later (the next level) shows the new choices.
    engine::GameObject* next = engine::Instantiate(engine::TemplateRef{"prefabs/PlayerCar.json"});
    // Part 1 and not 3: the preview above was not stored either.
    EXPECT_EQ(Shown(next, eItemType::Front), Item(eItemType::Front, 1).Name);
    EXPECT_EQ(Shown(next, eItemType::Skin), Item(eItemType::Skin, 2).Name);
}

} // namespace

// The pictures drawn from the car's models: one for every catalogue item, the model opaque in the middle of a
// transparent square, each item's unlike the others', and the game's scene still the current one afterwards.
TEST_F(PlayerCarLookTest, EveryItemGetsAPictureDrawnFromItsModel) {
    engine::Window* window = test::OpenOffscreen(*m_Scene, 64, 64);
    ASSERT_NE(window, nullptr);
    ShopsData& catalogue = ShopConfig::Instance()->Shops;
    const ItemPicturesResult result = RenderItemPictures(catalogue, 64);
    EXPECT_EQ(engine::Scene::Current(), m_Scene.get());
    int items = 0;
    std::set<std::string> distinct;
    for (const auto& [type, shop] : catalogue.ShopData)
        for (const ItemData& item : shop.Items()) {
            ++items;
            // An assertion, because the lines below dereference the sprite.
            ASSERT_NE(item.ShopSprite, nullptr) << item.Name;
            // The pointers are compared, not the pixels: one sprite serves both the shop and the
            // reward.
            EXPECT_EQ(item.RewardSprite, item.ShopSprite) << item.Name;
            const std::vector<uint8_t>& rgba = item.ShopSprite->GetTexture()->Pixels();
            ASSERT_EQ(rgba.size(), size_t(64 * 64 * 4));
            // With four bytes to a pixel, byte 3 is the alpha of the first pixel, which is a
            // corner.
            EXPECT_EQ(rgba[3], 0) << item.Name << ": the corner is transparent";
            int opaque = 0;
            // Starting at 3 in steps of 4 visits just the alpha bytes. Half-transparent edge
            // pixels do not count as opaque.
            for (size_t i = 3; i < rgba.size(); i += 4) opaque += rgba[i] == 255 ? 1 : 0;
            // In whole numbers 4096 / 20 is 204, so at least 205 opaque pixels are needed.
            EXPECT_GT(opaque, 64 * 64 / 20) << item.Name << ": the model fills a fair part of the picture";
            // The whole pixel buffer is the key, so two identical pictures fall together and the
            // set ends up smaller than the item count.
            distinct.insert(std::string(rgba.begin(), rgba.end()));
        }
    EXPECT_EQ(result.Pictures, items);
    EXPECT_EQ(int(distinct.size()), items) << "no two items look the same";
}

// The picture cache: a cold start draws and writes the file, a warm start reads the same pictures back without
// drawing, and a file that is damaged, for another picture size, for another catalogue or from another build is
// drawn over, never used.
TEST_F(PlayerCarLookTest, PicturesAreReadBackFromTheCacheOnlyWhenTheFileFitsTheCatalogue) {
    engine::Window* window = test::OpenOffscreen(*m_Scene, 64, 64);
    ASSERT_NE(window, nullptr);
    gametest::TempFolder cache;
    const std::filesystem::path file = cache.Path() / "item-pictures.bin";
    ShopsData& catalogue = ShopConfig::Instance()->Shops;
    // Joins the pixels of the catalogue's current sprites in catalogue order. An item without a
    // sprite adds nothing, so a missing picture also makes the result differ.
    const auto pixels = [&] {
        std::string all;
        for (const auto& [type, shop] : catalogue.ShopData)
            for (const ItemData& item : shop.Items())
                if (item.ShopSprite)
                    all.append(item.ShopSprite->GetTexture()->Pixels().begin(),
                               item.ShopSprite->GetTexture()->Pixels().end());
        return all;
    };

    const ItemPicturesResult cold = LoadOrRenderItemPictures(catalogue, file, 32);
    ASSERT_FALSE(cold.FromCache);
    ASSERT_GT(cold.Pictures, 0);
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string drawn = pixels();
    // Without clearing the sprites, those left by the cold start would pass for pictures read from
    // the file.
    for (auto& [type, shop] : catalogue.ShopData)
        for (ItemData& item : shop.MutableItems()) item.ShopSprite = item.RewardSprite = nullptr;
    const ItemPicturesResult warm = LoadOrRenderItemPictures(catalogue, file, 32);
    EXPECT_TRUE(warm.FromCache);
    EXPECT_EQ(warm.Pictures, cold.Pictures);
    EXPECT_EQ(pixels(), drawn) << "the cached pictures are the drawn ones";

    struct Case {
        const char* What;
        std::function<void()> Spoil;
        int Size;
    };
    // Flips bits of one byte in place, so the file keeps its length and only its content is wrong.
    // The second seek is needed because reading moved the position on, and a file stream needs a
    // seek between reading and writing.
    const auto flipByte = [&](std::uintmax_t i_At) {
        std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
        f.seekg(std::streamoff(i_At));
        const char c = char(f.get());
        f.seekp(std::streamoff(i_At));
        f.put(char(c ^ 0x5A));
    };
    // The order matters: each case starts from the file the one before it rewrote. The third
    // leaves a file of size 16, so the fourth also asks for 16 and differs from it by the item
    // name alone.
    const Case cases[] = {
        {"a damaged picture", [&] { flipByte(std::filesystem::file_size(file) / 2); }, 32},
        {"a cut-off file", [&] { std::filesystem::resize_file(file, std::filesystem::file_size(file) - 100); }, 32},
        {"another picture size", [] {}, 16},
        {"a renamed item", [&] { catalogue.ShopData.begin()->second.MutableItems()[0].Name += "X"; }, 16},
    };
    for (const Case& c : cases) {
        c.Spoil();
        const ItemPicturesResult again = LoadOrRenderItemPictures(catalogue, file, c.Size);
        EXPECT_FALSE(again.FromCache) << c.What;
        // A second call with the same arguments must hit the cache, which shows that the unfit
        // file was replaced and not merely ignored.
        EXPECT_TRUE(LoadOrRenderItemPictures(catalogue, file, c.Size).FromCache) << c.What << ": written anew";
    }
    // Takes the added X off again, so the calls below work with the catalogue's own names.
    catalogue.ShopData.begin()->second.MutableItems()[0].Name.pop_back();

    // Another build of the game sharing the cache folder (another renderer or studio, the same assets) draws its
    // own pictures and this one draws over them again: neither ever shows the other's.
    ASSERT_NE(ProgramStamp(), 0u);
    EXPECT_FALSE(LoadOrRenderItemPictures(catalogue, file, 16, ProgramStamp() + 1).FromCache) << "another build";
    // Catalogue and size are those of the call above, so the build stamp is the one thing that
    // differs from the file.
    EXPECT_FALSE(LoadOrRenderItemPictures(catalogue, file, 16).FromCache) << "this build after the other one";
    EXPECT_TRUE(LoadOrRenderItemPictures(catalogue, file, 16).FromCache);
}
