// Materials hold named properties with their shader's defaults; renderers can own a copy or override by block.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

// Checks that a material begins with its shader's properties, and that a renderer can differ from
// the material it shares in two ways: through its own copy, or through a property block laid over
// the shared one.
TEST(Material, StartsWithItsShadersPropertiesAndKeepsTilingInST) {
    Material lit("Lit");
    EXPECT_TRUE(lit.HasProperty("_Color"));
    EXPECT_TRUE(lit.HasProperty("_Desaturate"));
    EXPECT_TRUE(lit.GetColor("_Color") == Color::White());
    EXPECT_FALSE(lit.HasProperty("_Glow"));
    EXPECT_FALSE(lit.Transparent);
    EXPECT_TRUE(Material("Particle").Transparent);

    lit.SetTextureOffset("_MainTex", {0.25f, 0.5f});
    // Tiling fills x and y of the _ST vector and offset fills z and w, so setting the scale second
    // must keep the offset.
    lit.SetTextureScale("_MainTex", {2, 3});
    EXPECT_TRUE(lit.GetVector("_MainTex_ST") == Vector4(2, 3, 0.25f, 0.5f));
    EXPECT_TRUE(lit.GetTextureOffset("_MainTex") == Vector2(0.25f, 0.5f));
    lit.SetVector("_BumpMap_ST", {1, 1, 0.1f, 0});
    EXPECT_TRUE(lit.GetTextureScale("_BumpMap") == Vector2(1, 1));
    EXPECT_TRUE(lit.GetTextureOffset("_Missing") == Vector2(0, 0));
}

TEST(Material, RendererCopiesItsMaterialOnceAndLeavesTheSharedOneAlone) {
    Scene scene;
    auto shared = std::make_shared<Material>("Lit");
    GameObject* a = scene.CreateGameObject("A");
    auto* ra = a->AddComponent<MeshRenderer>(shared);
    auto* rb = scene.CreateGameObject("B")->AddComponent<MeshRenderer>(shared);
    // The first GetMaterial call makes the copy and later calls return the same pointer, so
    // colours set on it last.
    Material* own = ra->GetMaterial();
    own->SetColor("_Color", Color::Red());
    EXPECT_EQ(ra->GetMaterial(), own);
    EXPECT_TRUE(shared->GetColor("_Color") == Color::White());
    EXPECT_EQ(rb->GetSharedMaterial(), shared);

    MaterialPropertyBlock block;
    block.SetColor("_Color", Color::Green());
    rb->SetPropertyBlock(block);
    MaterialPropertyBlock read;
    rb->GetPropertyBlock(read);
    EXPECT_TRUE(read.GetColor("_Color") == Color::Green());
    // Setting an empty block removes the override.
    rb->SetPropertyBlock(MaterialPropertyBlock());
    EXPECT_FALSE(rb->HasPropertyBlock());
}
