/*
 * Adds a live car preview and an assemble button to the base shop screen. The preview object is
 * looked up once, kept for later showings, and active only between OnEnable and OnDisable.
 */
#include "shop/CarShopScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SetRefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "shop/PreviewSelector.h"
#include "shop/ShopPreviewCamera.h"

void CarShopScreen::SetRefs(engine::SetRefsContext& i_Context) {
    Screen_Shop::SetRefs(i_Context);
    m_AssembleButton = i_Context.Require<engine::Button>(GetGameObject(), "AssembleButton");
    m_PreviewImage = i_Context.Optional<engine::Image>(GetGameObject(), "Preview Image");
}

void CarShopScreen::OnEnable() {
    // The preview model is shown before the shop raises its first selection, so it hears it.
    if (!m_Preview)
        if (engine::Scene* scene = engine::Scene::Current()) m_Preview = scene->FindObjectOfType<CarPartEnabler>(true);
    if (CarPartEnabler* preview = m_Preview.Get()) {
        preview->GetGameObject()->SetActive(true);
        auto* camera = preview->GetGameObject()->GetComponentInChildren<QuorvelSDKSlim::Shop::ShopPreviewCamera>(true);
        if (engine::Image* image = m_PreviewImage.Get()) {
            // Without a camera below the preview the sprite is cleared and the image hidden, so no
            // empty picture shows.
            image->SetSprite(camera ? camera->Picture() : nullptr);
            image->GetGameObject()->SetActive(camera != nullptr);
        }
    }
    Screen_Shop::OnEnable();
    if (auto* b = m_AssembleButton.Get()) b->OnClick.Subscribe(this, &CarShopScreen::onAssemble);
}

// Undoes OnEnable in reverse: the preview goes off last, so it is still active while the base
// screen shuts down.
void CarShopScreen::OnDisable() {
    if (auto* b = m_AssembleButton.Get()) b->OnClick.Unsubscribe(this, &CarShopScreen::onAssemble);
    Screen_Shop::OnDisable();
    if (CarPartEnabler* preview = m_Preview.Get()) preview->GetGameObject()->SetActive(false);
}
