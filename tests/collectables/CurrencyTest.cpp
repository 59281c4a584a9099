// Coins as the player sees them: the shortened amounts, how a send splits an amount into flying coins, and the
// counter that climbs only as each coin lands.
#include <string>
#include <vector>

#include "animators/Scaler.h"
#include "collectables/CoinContainer.h"
#include "collectables/CoinSender.h"
#include "collectables/CollectableFlight.h"
#include "collectables/CollectableSender.h"
#include "collectables/CollectableText.h"
#include "collectables/CollectableUpdater.h"
#include "config/AnimationData.h"
#include "core/GameTestSupport.h"
#include "engine/assets/Template.h"
#include "engine/core/SetRefs.h"
#include "engine/platform/AudioSource.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Synth.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFormat.h"
#include "feedback/SoundManager.h"
#include "game/PoolManager.h"
#include "storage/StorageManager.h"

using namespace QuorvelSDKSlim::Collectable;

// Numbers below 10000, negatives included, are printed whole. From there the value is divided by a
// thousand or a million, with two decimals below 100 units and one from 100 on, and trailing zeros
// are dropped: 12345 gives 12.35k, 123456 gives 123.5k. The unit is picked before rounding, so
// 999999 becomes 1000k and not 1M.
TEST(ShortenedNumber, FollowsTheThresholdsAndRounding) {
    struct Case {
        int value;
        const char* text;
    };
    for (auto c : {Case{9999, "9999"},
                   {10000, "10k"},
                   {12345, "12.35k"},
                   {99999, "100k"},
                   {100000, "100k"},
                   {123456, "123.5k"},
                   {999999, "1000k"},
                   {1000000, "1M"},
                   {1234567, "1.23M"},
                   {99990000, "99.99M"},
                   {123456789, "123.5M"},
                   {-50000, "-50000"},
                   {0, "0"}})
        EXPECT_EQ(ShortenedNumber(c.value), c.text) << c.value;
}

// The current culture is shared by the whole process, so the old one is kept and put back at the
// end; otherwise later tests would print decimal commas. The lookup of de-DE is asserted before
// the switch, so a failed lookup leaves the culture untouched.
TEST(ShortenedNumber, UsesTheCulturesDecimalSeparator) {
    const engine::NumberCulture before = engine::NumberCulture::Current();
    engine::NumberCulture german;
    ASSERT_TRUE(engine::NumberCulture::FromName("de-DE", german));
    engine::NumberCulture::SetCurrent(german);
    EXPECT_EQ(ShortenedNumber(12345), "12,35k");
    EXPECT_EQ(ShortenedNumber(1234567), "1,23M");
    engine::NumberCulture::SetCurrent(before);
}

// Shortening needs both flags. With useFormat off, 10000 is printed as a plain integer even though
// hide is set; with hide off, the template is filled with the full number. An authored text
// without a placeholder is shown unchanged, whatever the value.
TEST(CounterText, TemplateShorteningAndPlainIntegers) {
    struct Case {
        bool useFormat, hide;
        const char* authored;
        int value;
        const char* text;
    };
    for (auto c : {Case{true, true, "{0}", 10000, "10k"},
                   {true, true, "{0}", 9999, "9999"},
                   {false, true, "{0}", 10000, "10000"},
                   {true, false, "+{0}", 10000, "+10000"},
                   {true, true, "COINS", 5, "COINS"}}) {
        // Starts empty for each case, so a template remembered from one case cannot leak into the
        // next.
        std::string cached;
        EXPECT_EQ(CounterText(c.value, c.useFormat, c.hide, cached, c.authored), c.text)
            << c.authored << " " << c.value;
    }
}

// In specific mode the count is SendAmount; otherwise it is amount / ItemCost, raised to at least
// 1 and capped at MaxAmount. Share is the integer quotient and Rest the remainder, so Count *
// Share + Rest gives back the amount: 1000 at cost 10 would be 100 items, is capped to 15, and
// splits into 15 * 66 + 10. A specific count of zero yields all zeros instead of dividing by zero.
TEST(SendSplit, SharesAndTheLastItemsRest) {
    struct Case {
        bool specific;
        int sendAmount, itemCost, maxAmount, amount, count, share, rest;
    };
    for (auto c : {Case{true, 10, 0, 0, 90, 10, 9, 0},
                   {true, 10, 0, 0, 95, 10, 9, 5},
                   {false, 0, 10, 15, 7, 1, 7, 0},
                   {false, 0, 10, 15, 1000, 15, 66, 10},
                   {false, 0, 10, 15, 120, 12, 10, 0},
                   {true, 0, 0, 0, 90, 0, 0, 0}}) {
        SendBaseData data;
        data.IsSpecificAmount = c.specific;
        data.SendAmount = c.sendAmount;
        data.ItemCost = c.itemCost;
        data.MaxAmount = c.maxAmount;
        const SendSplit s = CollectableSenderBase::Split(data, c.amount);
        EXPECT_EQ(s.Count, c.count) << c.amount;
        EXPECT_EQ(s.Share, c.share) << c.amount;
        EXPECT_EQ(s.Rest, c.rest) << c.amount;
    }
}

// The count is amount / itemCost held between 1 and maxAmount: 5 / 10 is 0 and becomes 1, 1000 /
// 10 is 100 and becomes 15. Even an amount of zero shows one item.
TEST(ReceiveBurst, ShowsAtLeastOneItemAndAtMostTheCap) {
    struct Case {
        int amount, itemCost, maxAmount, items;
    };
    for (auto c : {Case{5, 10, 15, 1}, {0, 10, 15, 1}, {30, 10, 15, 3}, {1000, 10, 15, 15}})
        EXPECT_EQ(ReceiveItemCount(c.amount, c.itemCost, c.maxAmount), c.items) << c.amount;
}

namespace {

constexpr const char* kItem = R"({"name": "Item", "components": [
    {"type": "RectTransform", "SizeDelta": [80, 80]}, {"type": "Image"}, {"type": "CollectableUI"}]})";

// Only four items are prebaked, fewer than the seven coins that are in the air at once in the
// tests below, so the pool also has to supply items beyond its initial quantity.
constexpr const char* kPools = R"({"name": "Pools", "components": [{"type": "PoolManager",
    "PoolItemsDefinition": {"CollectableUI": {"Template": "prefabs/Item.json", "InitialQuantity": 4}}}]})";

// A counter and a sender on one canvas; the sender flies ten coins to the counter, linearly: launches 0.1 s
// apart, each flight 0.1 + 0.1 + 0.5 s long.
constexpr const char* kCanvas = R"({"name": "Canvas",
  "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "ReferenceResolution": [1080, 1920]}],
  "children": [
    {"name": "Counter", "components": [{"type": "RectTransform", "AnchoredPosition": [-300, 800]},
                                        {"type": "CollectableUpdater", "m_IsUseTextFormat": true}],
     "children": [{"name": "Collectable Text", "components": [{"type": "RectTransform"}, {"type": "Text", "Text": "{0}"}]},
                  {"name": "Collectable Move Target", "components": [{"type": "RectTransform", "SizeDelta": [40, 40]}]}]},
    {"name": "Sender", "components": [{"type": "RectTransform"},
        {"type": "CollectableSender", "m_IsDecreaseSendAmount": true, "m_IsOverrideAnimData": true,
         "m_OverrideAnimData": {"AnimMode": "Linear", "LinearAnimMode": {
            "IsSpecificAmount": true, "SendAmount": 10, "DelayBetween": 0.1,
            "InitialSizeDeltaAmount": 90, "InitialSizeDeltaDuration": 0.1, "InitialMoveOffset": [0, 50, 0],
            "FinalSizeDeltaAmount": 80, "FinalSizeDeltaDuration": 0.1, "FinalAnimData": {"Duration": 0.5}}}}],
     "children": [{"name": "Collectable Text", "components": [{"type": "RectTransform"}, {"type": "Text", "Text": "0"}]},
                  {"name": "Collectable Icon", "components": [{"type": "RectTransform", "SizeDelta": [60, 60]}]}]}]})";

// Puts a store, an item pool and the canvas above into a scene and ties the sender to the counter,
// so a test only has to call Set and Send and then advance frames. The frame counts in the tests
// follow from the timings in kCanvas at 60 frames a second; changing a delay or duration there
// shifts all of them.
class SenderTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The same size as the CanvasScaler's reference resolution, so the canvas is laid out at a
        // scale of one.
        engine::Screen::SetSize(1080, 1920);
        // The current animation data outlives a single test, so it is reset here and again in
        // TearDown, and no test inherits another's settings.
        AnimationData::ResetCurrent();
        // Replaces the coin's HUD entry with defaults, so the tests do not depend on what the
        // loaded config holds for it.
        GameConfig::Instance()->HUD.CollectableData[eCollectableType::Coin] = {};
        m_Assets.Write("prefabs/Item.json", kItem);
        m_Assets.Write("prefabs/Pools.json", kPools);
        m_Assets.Write("ui/Canvas.json", kCanvas);
        // The store and the pools come before the canvas: the counter shows the stored amount as
        // it is enabled, and the sender's coins come from the pool.
        engine::GameObject* managers = Scene().CreateGameObject("Managers");
        Scene().CreateGameObject("Storage", managers->GetTransform())->AddComponent<StorageManager>();
        engine::Instantiate(engine::TemplateRef{"prefabs/Pools.json"});
        m_Canvas = engine::Instantiate(engine::TemplateRef{"ui/Canvas.json"});
        m_Counter = m_Canvas->FindDescendant("Counter")->GetComponent<CollectableUpdater>();
        m_Sender = m_Canvas->FindDescendant("Sender")->GetComponent<CollectableSender>();
        // Names the target explicitly, so the coins fly to this counter and the sender needs no
        // lookup of its own.
        m_Sender->m_IsOverrideTarget = true;
        m_Sender->m_OverrideTarget = m_Counter;
        Frames(1);
    }
    void TearDown() override {
        AnimationData::ResetCurrent();
        GameTest::TearDown();
    }
    // Reads the store and not the counter's text, so a test can tell a credited amount from a
    // displayed one.
    int Coins() { return StorageManager::Instance()->GetCollectable(eCollectableType::Coin); }
    // Inside the fixture's tests this name hides the free function CounterText tested above.
    std::string CounterText() { return m_Counter->CollectableText()->GetText(); }

    // The scene owns these objects; the fixture only keeps pointers to them for the length of a
    // test.
    engine::GameObject* m_Canvas = nullptr;
    CollectableUpdater* m_Counter = nullptr;
    CollectableSender* m_Sender = nullptr;
};

} // namespace

TEST_F(SenderTest, TheStoreIsCreditedOnlyAsEachCoinLands) {
    int completions = 0;
    std::vector<int> changes;
    // Subscribed before the send so that no landing is missed. It records the change and not the
    // new total, which is what lets the list at the end show the individual shares.
    gametest::Listener<eCollectableType, int, int> listener(
        StorageManagerBase::OnCollectableAmountChanged,
        [&](eCollectableType, int earned, int) { changes.push_back(earned); });
    m_Sender->Set(95);
    m_Sender->Send([&] { ++completions; });
    Frames(36); // 0.6 s: seven of ten launched, none landed yet
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(CounterText(), "0");
    // Seven coins of 9 have left: 95 - 63 = 32.
    EXPECT_EQ(m_Sender->CollectableText()->GetText(), "32") << "the sender's text counts down as coins leave";
    Frames(12); // 0.8 s: the first landed
    // The bounds are loose on purpose of timing: the second coin is due at 0.8 s as well, so one
    // or two shares may have arrived by this frame.
    EXPECT_GT(Coins(), 0);
    EXPECT_LT(Coins(), 95);
    EXPECT_EQ(completions, 0);
    Frames(60);
    EXPECT_EQ(Coins(), 95);
    EXPECT_EQ(CounterText(), "95");
    // The callback belongs to the send as a whole: it has not run while coins are still flying,
    // and runs once, not per coin.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(changes, (std::vector<int>{9, 9, 9, 9, 9, 9, 9, 9, 9, 14})) << "one change per landing, rest on the last";
}

// Each coin ticks as it lands on the counter, not before and not after: the counter's sound follows the flight.
TEST_F(SenderTest, EachCoinTicksAsItLands) {
    // Built inactive so that the audio source and the clip are in place before the manager wakes
    // up. The child source has to exist before SetRefs is called, since that call is what connects
    // the manager to the objects around it.
    engine::GameObject* go = Scene().CreateInactiveGameObject("Sound");
    auto* sound = go->AddComponent<SoundManager>();
    auto* ui = Scene().CreateGameObject("SFXUIAudioSource", go->GetTransform())->AddComponent<engine::AudioSource>();
    engine::SetRefsContext context("test");
    sound->SetRefs(context);
    sound->CoinTickSFX = engine::SynthClips::Get(engine::eSynthClip::CoinTick);
    go->SetActive(true);
    size_t landed = 0;
    // Starts far above the limit of 8 used below, so silence is already required in the first
    // frames, before any coin has landed.
    int sinceLanding = 1000, ticked = 0;
    gametest::Listener<eCollectableType, int, int> listener(StorageManagerBase::OnCollectableAmountChanged,
                                                            [&](eCollectableType, int, int) { ++landed; });
    m_Sender->Set(95);
    m_Sender->Send(nullptr);
    // 120 frames are 2 s, which leaves about 0.4 s after the last landing at 1.6 s to check that
    // the sound stops.
    for (int frame = 0; frame < 120; ++frame) {
        const size_t before = landed;
        Frames(1);
        // Zero marks a frame with a landing. Landings are about six frames apart, so the count
        // does not pass 8 between two coins, and the silence check applies only before the first
        // landing and after the last. From 1 to 8 frames nothing is asserted, because a tick may
        // still be ringing out.
        sinceLanding = landed > before ? 0 : sinceLanding + 1;
        if (sinceLanding == 0) {
            ++ticked;
            EXPECT_TRUE(ui->IsPlaying()) << "a coin landed in frame " << frame;
        }
        if (sinceLanding > 8) {
            EXPECT_FALSE(ui->IsPlaying()) << "nothing landed for a while, frame " << frame;
        }
    }
    // landed counts store changes, ticked counts frames that had one. More than one such frame
    // shows that the landings are spread out and not credited together.
    EXPECT_EQ(landed, 10u);
    EXPECT_GT(ticked, 1);
}

// Disabled mid-send, as its object or as the component alone, a sender pays exactly its amount: the flying coins
// land, the rest is paid at once and nothing more is launched.
TEST_F(SenderTest, DisablingTheSenderMidSendPaysExactlyItsAmount) {
    // Both passes use the same sender, so the store is zeroed and the object and component are
    // switched on again first; without that the second pass would start with the sender still
    // inactive.
    for (bool componentOnly : {false, true}) {
        SCOPED_TRACE(componentOnly ? "component disabled" : "object deactivated");
        StorageManager::Instance()->SetCollectable(eCollectableType::Coin, 0);
        m_Sender->GetGameObject()->SetActive(true);
        m_Sender->SetEnabled(true);
        m_Sender->Set(90);
        m_Sender->Send(nullptr);
        // At 0.33 s the launches at 0, 0.1, 0.2 and 0.3 s have happened and none has landed. Those
        // four coins carry 36, which leaves 54 to be paid when the sender goes off.
        Frames(20); // four launched
        if (componentOnly)
            m_Sender->SetEnabled(false);
        else
            m_Sender->GetGameObject()->SetActive(false);
        Frames(90);
        // An exact match catches both errors: less than 90 means the unsent part was lost, more
        // means it was paid and also launched.
        EXPECT_EQ(Coins(), 90);
        EXPECT_EQ(m_Sender->ReceivedAmount(), 90);
    }
}

// ShownAmount lets a change through only if its sign suits the mode and returns 0 for one to be
// ignored. The handler is then called directly with a currency that is not the counter's own: the
// text must stay at 0 and no receiving may begin, although 50 would otherwise be shown.
TEST_F(SenderTest, ACounterOfAnotherCurrencyIgnoresTheChange) {
    EXPECT_EQ(CollectableUpdater::ShownAmount(eShowMode::OnIncreaseAmount, -5), 0);
    EXPECT_EQ(CollectableUpdater::ShownAmount(eShowMode::OnDecreaseAmount, -5), -5);
    EXPECT_EQ(CollectableUpdater::ShownAmount(eShowMode::Both, 7), 7);
    EXPECT_EQ(CollectableUpdater::ShownAmount(eShowMode::None, 7), 0);
    m_Counter->OnCollectableAmountChanged(static_cast<eCollectableType>(1), 50, 50);
    EXPECT_EQ(CounterText(), "0");
    EXPECT_FALSE(m_Counter->IsReceiving());
}

namespace {

// Both counter kinds side by side, each with an authored template and an icon that pops.
constexpr const char* kCounters = R"({"name": "Counters", "components": [{"type": "Canvas"}],
  "children": [
    {"name": "Coins", "components": [{"type": "RectTransform"}, {"type": "CoinUpdater", "m_IsUseTextFormat": true}],
     "children": [{"name": "CoinText", "components": [{"type": "RectTransform"}, {"type": "Text", "Text": "{0} coins"}]},
                  {"name": "CoinIcon", "components": [{"type": "RectTransform"}, {"type": "Scaler", "FinalScale": [2, 2, 1]}]}]},
    {"name": "Collectables", "components": [{"type": "RectTransform"},
                                             {"type": "CollectableUpdater", "m_IsUseTextFormat": true}],
     "children": [{"name": "Collectable Text",
                   "components": [{"type": "RectTransform"}, {"type": "Text", "Text": "{0} coins"}]},
                  {"name": "Collectable Icon",
                   "components": [{"type": "RectTransform"}, {"type": "Scaler", "FinalScale": [2, 2, 1]}]}]}]})";

// Adds nothing to the fixture and only groups the test under its own name; the store it works on
// is the one SenderTest sets up.
class CounterTest : public SenderTest {};

} // namespace

// The coin counter and the currency counter show the stored amount on enabling and each change at once with a pop
// of the icon; only the currency counter shortens big amounts; a disabled counter no longer follows the store.
TEST_F(CounterTest, BothCounterKindsShowTheStoredAmountAndFollowTheStoreWhileEnabled) {
    GameConfig::Instance()->HUD.IsUseCollectables = true;
    // Stored before the canvas is created, so the first text comes from enabling the counters and
    // not from a change event.
    StorageManager::Instance()->SetCollectable(eCollectableType::Coin, 12500);
    m_Assets.Write("ui/Counters.json", kCounters);
    engine::GameObject* canvas = engine::Instantiate(engine::TemplateRef{"ui/Counters.json"});
    Frames(1);
    struct Case {
        const char* counter;
        const char* text;
        const char* icon;
        const char* stored;
        const char* changed;
    };
    // The same amounts for both counters, once in full and once shortened: 12500 / 1000 is 12.5k.
    // The object names differ between the two because they are looked up from the canvas root,
    // where a shared name would find the same object twice.
    const Case cases[] = {{"Coins", "CoinText", "CoinIcon", "12500 coins", "250000 coins"},
                          {"Collectables", "Collectable Text", "Collectable Icon", "12.5k coins", "250k coins"}};
    auto text = [&](const Case& c) { return canvas->FindDescendant(c.text)->GetComponent<engine::Text>()->GetText(); };
    auto popping = [&](const Case& c) { return canvas->FindDescendant(c.icon)->GetComponent<Scaler>()->IsPlaying(); };
    for (const Case& c : cases) {
        EXPECT_EQ(text(c), c.stored) << c.counter;
        EXPECT_FALSE(popping(c)) << c.counter << ": showing the stored amount does not pop";
    }
    // No frame is stepped before the checks, so both the new text and the pop must happen within
    // this call.
    StorageManager::Instance()->SetCollectable(eCollectableType::Coin, 250000);
    for (const Case& c : cases) {
        EXPECT_EQ(text(c), c.changed) << c.counter;
        EXPECT_TRUE(popping(c)) << c.counter;
    }
    // CounterWidget is the base that both counter kinds share, so one lookup serves the two.
    for (const Case& c : cases) canvas->FindDescendant(c.counter)->GetComponent<CounterWidget>()->SetEnabled(false);
    StorageManager::Instance()->SetCollectable(eCollectableType::Coin, 7);
    // The old text has to remain: a counter still subscribed would now show 7.
    for (const Case& c : cases) EXPECT_EQ(text(c), c.changed) << c.counter << ", disabled";
}

namespace {

constexpr const char* kCoin = R"({"name": "Coin", "components": [
    {"type": "RectTransform", "SizeDelta": [80, 80]}, {"type": "Image"}, {"type": "EarnCoinUI"}]})";

// Four prebaked coins again for a send of ten. With launches 0.05 s apart and flights of 0.5 s,
// all ten are in the air before the first lands, so the pool must grow.
constexpr const char* kCoinPools = R"({"name": "CoinPools", "components": [{"type": "PoolManager",
    "PoolItemsDefinition": {"CoinUI": {"Template": "prefabs/Coin.json", "InitialQuantity": 4}}}]})";

// The legacy path: a coin counter and a coin sender whose ten coins fly linearly, 0.05 s apart, 0.5 s each.
constexpr const char* kCoinCanvas = R"({"name": "CoinCanvas",
  "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "ReferenceResolution": [1080, 1920]}],
  "children": [
    {"name": "Counter", "components": [{"type": "RectTransform", "AnchoredPosition": [-300, 800]},
                                        {"type": "CoinUpdater"}],
     "children": [{"name": "CoinText", "components": [{"type": "RectTransform"}, {"type": "Text", "Text": "0"}]},
                  {"name": "CoinMoveTarget", "components": [{"type": "RectTransform", "SizeDelta": [40, 40]}]}]},
    {"name": "Sender", "components": [{"type": "RectTransform"},
        {"type": "CoinSender", "m_CoinSenderType": "Override", "m_EarnObjectUIAnimData": {"SpawnMode": "Linear",
            "LinearMode": {"CoinsNumber": 10, "DelayBetweenCoins": 0.05, "InitialSizeDeltaAmount": 90,
                           "InitialSizeDeltaDuration": 0.1, "FinalAnimData": {"Duration": 0.4}}}}],
     "children": [{"name": "Coin Text", "components": [{"type": "RectTransform"}, {"type": "Text", "Text": "0"}]},
                  {"name": "Coin Icon", "components": [{"type": "RectTransform", "SizeDelta": [60, 60]}]}]}]})";

/// The coin counter and sender of before the collectables, over pools of plain coins, in place of the fixture's.
engine::GameObject* LegacyCoinCanvas(gametest::TempFolder& io_Assets) {
    // Set before anything is instantiated, so the widgets created below start with the flag
    // already off.
    GameConfig::Instance()->HUD.IsUseCollectables = false;
    io_Assets.Write("prefabs/Coin.json", kCoin);
    io_Assets.Write("prefabs/CoinPools.json", kCoinPools);
    io_Assets.Write("ui/CoinCanvas.json", kCoinCanvas);
    PoolManager::Instance()->PoolItemsDefinition.clear();
    // Destroyed at once and not at the end of the frame, so the old manager is gone before the new
    // one takes its place as the instance.
    engine::DestroyImmediate(PoolManager::Instance()->GetGameObject());
    engine::Instantiate(engine::TemplateRef{"prefabs/CoinPools.json"});
    return engine::Instantiate(engine::TemplateRef{"ui/CoinCanvas.json"});
}

} // namespace

TEST_F(SenderTest, TheLegacyCoinSenderPaysTheCoinAmountAsEachCoinLands) {
    engine::GameObject* canvas = LegacyCoinCanvas(m_Assets);
    auto* counter = canvas->FindDescendant("Counter")->GetComponent<QuorvelSDKSlim::UI::CoinUpdater>();
    auto* sender = canvas->FindDescendant("Sender")->GetComponent<QuorvelSDKSlim::UI::CoinSender>();
    sender->m_IsOverrideTarget = true;
    sender->m_CoinsTarget = counter;
    Frames(1);
    int completions = 0;
    sender->SetCoins(95);
    sender->SendCoins([&] { ++completions; });
    Frames(12); // 0.2 s: coins in the air, none landed
    EXPECT_EQ(StorageManager::Instance()->CoinsAmount(), 0);
    Frames(90);
    EXPECT_EQ(StorageManager::Instance()->CoinsAmount(), 95);
    // Reads the key-value store directly, past StorageManager, which ties the test to the exact
    // key under which the coins are saved.
    EXPECT_EQ(ProgressStore::Get().GetInt("CoinsAmount"), 95) << "the legacy key";
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(sender->ReceivedCoinsValue(), 95);
}

// Disabled after 0.15 s, with no landing due before 0.5 s, so at that moment nothing has been
// credited. The 90 must then come from two sources, the coins already flying and the part not yet
// launched. How many were launched does not matter to the check, only that the two add up.
TEST_F(SenderTest, TheLegacyCoinSenderDisabledMidSendPaysExactlyItsAmount) {
    engine::GameObject* canvas = LegacyCoinCanvas(m_Assets);
    auto* sender = canvas->FindDescendant("Sender")->GetComponent<QuorvelSDKSlim::UI::CoinSender>();
    sender->m_IsOverrideTarget = true;
    sender->m_CoinsTarget = canvas->FindDescendant("Counter")->GetComponent<QuorvelSDKSlim::UI::CoinUpdater>();
    Frames(1);
    sender->SetCoins(90);
    sender->SendCoins(nullptr);
    Frames(9); // some coins launched, none landed
    sender->SetEnabled(false);
    Frames(90);
    EXPECT_EQ(StorageManager::Instance()->CoinsAmount(), 90);
}
