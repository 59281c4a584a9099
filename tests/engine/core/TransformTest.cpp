// Re-parenting that would make a cycle: the hierarchy and world poses stay as they were, and a development build
// warns once per call site while a release build stays quiet.
#include <gtest/gtest.h>

#include "engine/DevelopmentBuildScope.h"
#include "engine/core/Core.h"
#include "engine/core/Log.h"

using namespace engine;

TEST(TransformParent, ACycleIsIgnoredAndWarnedOncePerCallSite) {
    Scene scene;
    Transform* root = scene.CreateGameObject("Root")->GetTransform();
    Transform* child = scene.CreateGameObject("Child", root)->GetTransform();
    Transform* grandchild = scene.CreateGameObject("Grandchild", child)->GetTransform();
    root->SetPosition({1, 2, 3});
    child->SetLocalPosition({0, 1, 0});
    const auto unchanged = [&] {
        return root->Parent() == nullptr && child->Parent() == root && grandchild->Parent() == child &&
               root->Position() == Vector3{1, 2, 3} && child->Position() == Vector3{1, 3, 3} && scene.RootCount() == 1;
    };
    const auto reparentRoot = [&](Transform* i_Parent) { root->SetParent(i_Parent); }; // one call site

    DevelopmentBuildScope development(true);
    const int warnings = Log::WarningCount();
    struct Case {
        const char* name;
        Transform* parent;
    };
    for (Case c : {Case{"itself", root}, {"its child", child}, {"its grandchild", grandchild}, {"itself", root}}) {
        reparentRoot(c.parent);
        EXPECT_TRUE(unchanged()) << "the root under " << c.name;
    }
    EXPECT_EQ(Log::WarningCount(), warnings + 1) << "every case came from one call site";
    child->SetParent(grandchild, false);
    EXPECT_TRUE(unchanged()) << "the child under its own child";
    EXPECT_EQ(Log::WarningCount(), warnings + 2) << "a second call site has its own warning";

    DevelopmentBuildScope release(false);
    grandchild->SetParent(grandchild);
    EXPECT_TRUE(unchanged()) << "the grandchild under itself";
    EXPECT_EQ(Log::WarningCount(), warnings + 2) << "a release build stays quiet";
}
