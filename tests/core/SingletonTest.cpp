// Singletons and the registry: one instance survives, a missing one is created on demand with a telling name, the
// registry fills only what is missing, and a runtime set holds each item once.
#include <string>

#include "GameTestSupport.h"
#include "ads/AdsManager.h"
#include "core/RunTimeSet.h"
#include "game/Managers.h"
#include "game/ZellFreezeFrame.h"
#include "storage/StorageManager.h"

using namespace gametest;

namespace {

// Adds nothing to the shared fixture; the separate name only groups these tests. The last test
// uses plain TEST because a runtime set needs no scene.
class SingletonTest : public GameTest {};

// Counts the wakes that reached OnAwakeEvent.
class CountingManager : public Singleton<CountingManager> {
public:
    // Static, so the count carries over between tests in one run; a test that reads it must set it
    // to zero first.
    static inline int Woken = 0;
    void OnAwakeEvent() override { ++Woken; }
};

} // namespace

TEST_F(SingletonTest, ADuplicateIsRemovedBeforeItsWakeWork) {
    CountingManager::Woken = 0;
    engine::GameObject* first = Scene().CreateGameObject("First");
    auto* kept = first->AddComponent<CountingManager>();
    engine::GameObject* second = Scene().CreateGameObject("Second");
    // Taken before the second AddComponent, because that call already removes the object. The Ref
    // then turns false, which the raw pointer `second` could not show.
    engine::Ref<engine::GameObject> secondRef = second;
    auto* duplicate = second->AddComponent<CountingManager>();
    EXPECT_EQ(CountingManager::Woken, 1);
    EXPECT_TRUE(duplicate->IsDestroyed());
    EXPECT_FALSE(secondRef) << "the duplicate's whole object goes";
    EXPECT_EQ(CountingManager::Instance(), kept);
}

TEST_F(SingletonTest, TwoStoresInTheSceneCountOneLaunch) {
    // Both objects stay inactive while their stores are added, so neither store wakes before
    // ActivateTogether. The first one in the list, `a`, then becomes the instance, and the launch
    // count of 1 shows that the store on `b` did not count a second launch.
    engine::GameObject* a = Scene().CreateInactiveGameObject("StoreA");
    a->AddComponent<StorageManager>();
    engine::GameObject* b = Scene().CreateInactiveGameObject("StoreB");
    b->AddComponent<StorageManager>();
    Scene().ActivateTogether({a, b});
    EXPECT_EQ(StorageManager::Instance()->GetGameObject(), a);
    EXPECT_EQ(StorageManager::Instance()->GameLaunchCount(), 1);
}

TEST_F(SingletonTest, AMissingInstanceIsCreatedOnDemand) {
    // Asking IsInstanceNull must not create anything, unlike Instance() on the next line.
    EXPECT_TRUE(ZellFreezeFrame::IsInstanceNull());
    ZellFreezeFrame* freeze = ZellFreezeFrame::Instance();
    ASSERT_NE(freeze, nullptr);
    EXPECT_EQ(freeze->Name(), "[Singleton] ZellFreezeFrame");
    EXPECT_FLOAT_EQ(freeze->FreezeFrameDuration, 0.02f);
    EXPECT_EQ(ZellFreezeFrame::Instance(), freeze);
    // One root after two Instance() calls: the second call returned the object made by the first.
    EXPECT_EQ(Scene().RootCount(), 1);

    engine::DestroyImmediate(freeze->GetGameObject());
    EXPECT_TRUE(ZellFreezeFrame::IsInstanceNull()) << "a destroyed instance counts as missing";
}

TEST_F(SingletonTest, AnInstanceInTheSceneIsFoundBeforeOneIsCreated) {
    engine::GameObject* go = Scene().CreateGameObject("Freeze");
    auto* placed = go->AddComponent<ZellFreezeFrame>();
    EXPECT_EQ(ZellFreezeFrame::Instance(), placed);
    // A second root here would mean that Instance() had created its own object despite the placed
    // one.
    EXPECT_EQ(Scene().RootCount(), 1);
}

TEST_F(SingletonTest, TheRegistryFillsOnlyMissingReferences) {
    engine::GameObject* root = Scene().CreateGameObject("Managers");
    auto* managers = root->AddComponent<Managers>();
    // Lies outside the "Managers" tree, while the store below is a child of it. Reset must
    // therefore keep a reference it would not find among its own children.
    engine::GameObject* adsObject = Scene().CreateGameObject("OtherAds");
    managers->Ads = adsObject->AddComponent<AdsManager>();
    engine::GameObject* storeObject = Scene().CreateGameObject("Store", root->GetTransform());
    auto* store = storeObject->AddComponent<StorageManager>();
    managers->Reset();
    EXPECT_EQ(managers->Ads->GetGameObject(), adsObject) << "a set reference stays";
    EXPECT_EQ(managers->Storage.Get(), store);
    EXPECT_FALSE(managers->GameManager) << "nothing to find, nothing set";
}

TEST(RunTimeSet, HoldsEachItemOnce) {
    RunTimeSet<int> set;
    set.AddToList(3);
    set.AddToList(5);
    set.AddToList(3);
    // Removing an item that was never added leaves the set as it was.
    set.RemoveFromList(9);
    // Items keep the order in which they were first added, so the repeated 3 neither grows the
    // list nor moves to its end.
    EXPECT_EQ(set.Items(), (std::vector<int>{3, 5}));
    set.RemoveFromList(3);
    EXPECT_EQ(set.GetItemslength(), 1);
    // With 3 gone, 5 moves down from index 1 to index 0; an index is not a lasting handle to an
    // item.
    EXPECT_EQ(set.GetItemsIndex(0), 5);
    set.Initialization();
    EXPECT_EQ(set.GetItemslength(), 0);
}
