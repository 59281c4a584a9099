#include "shop/ItemPictures.h"

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Sprite.h"
#include "shop/ShopsData.h"

namespace QuorvelSDKSlim::Shop {
namespace {

// A bot's car: every model of the player's car, and no selector reaching for the shop or the store.
constexpr const char* kCarPrefab = "prefabs/BotCar.json";

/// The object on the car under which the models of an item type hang.
const char* ModelParentName(eItemType i_Type) {
    switch (i_Type) {
    case eItemType::Skin:
        return "Driver";
    case eItemType::Front:
        return "FrontParts";
    case eItemType::Rear:
        return "BackParts";
    }
    return "";
}

/// Leaves only the path from the car's root to the model active, so the model is drawn alone.
void ShowAlone(engine::GameObject* i_Car, engine::GameObject* i_Model) {
    for (engine::GameObject* node = i_Model; node && node != i_Car; node = node->Parent()) {
        engine::GameObject* parent = node->Parent();
        if (!parent) break;
        for (int i = 0; i < parent->ChildCount(); ++i) parent->Child(i)->SetActive(parent->Child(i) == node);
        node->SetActive(true);
    }
}

/// The world box round the model's drawn meshes; false when it draws nothing.
bool DrawnBounds(engine::GameObject* i_Model, std::vector<engine::MeshRenderer*>& io_Renderers,
                 engine::Bounds& o_Bounds) {
    io_Renderers.clear();
    i_Model->GetComponentsInChildren(io_Renderers, false);
    bool any = false;
    for (const engine::MeshRenderer* r : io_Renderers) {
        if (!r->RenderMesh()) continue;
        const engine::Bounds b = r->Bounds();
        if (!any) {
            o_Bounds = b;
            any = true;
        } else {
            o_Bounds.Encapsulate(b);
        }
    }
    return any;
}

} // namespace

ItemPicturesResult RenderItemPictures(ShopsData& io_Catalogue, int i_Size) {
    ItemPicturesResult result;
    if (engine::Window::CurrentContextSerial() == 0) return result;
    const auto started = std::chrono::steady_clock::now();
    engine::Scene* game = engine::Scene::Current();
    {
        // A scene of its own: the car's bodies, random draws and objects never reach the game's.
        engine::Scene studio;
        engine::GameObject* car = engine::Instantiate(engine::TemplateRef{kCarPrefab});
        engine::GameObject* sun = studio.CreateGameObject("Studio Sun");
        sun->GetTransform()->SetEulerAngles({50, -30, 0});
        sun->AddComponent<engine::Light>();
        engine::RenderSettings& settings = studio.Module<engine::SceneRenderer>().Settings;
        settings.AmbientMode = engine::eAmbientMode::Flat;
        settings.AmbientLight = engine::Color(0.55f, 0.55f, 0.6f);
        settings.Fog = false;
        engine::GameObject* eye = studio.CreateGameObject("Studio Camera");
        auto* camera = eye->AddComponent<engine::Camera>();
        camera->SetEnabled(false);
        camera->FieldOfView = 30.0f;
        camera->BackgroundColor = engine::Color(0, 0, 0, 0);
        engine::RenderTexture target(i_Size, i_Size);
        camera->TargetTexture = &target;
        std::vector<engine::MeshRenderer*> renderers;
        for (auto& [type, shop] : io_Catalogue.ShopData) {
            engine::GameObject* parent = car ? car->FindDescendant(ModelParentName(type)) : nullptr;
            if (!parent) continue;
            for (ItemData& item : shop.MutableItems()) {
                engine::GameObject* model = parent->FindDescendant(item.Name);
                if (!model) continue;
                ShowAlone(car, model);
                engine::Bounds bounds;
                if (!DrawnBounds(model, renderers, bounds)) continue;
                // Three quarters from the front and a little above, far enough for the whole box to fit.
                const float radius = std::max(0.05f, bounds.extents.Magnitude());
                const float distance = radius / std::sin(camera->FieldOfView * 0.5f * engine::Mathf::Deg2Rad) * 1.05f;
                const engine::Vector3 towards = engine::Vector3(0.55f, 0.45f, 1.0f).Normalized();
                eye->GetTransform()->SetPosition(bounds.center + towards * distance);
                eye->GetTransform()->LookAt(bounds.center);
                camera->NearClipPlane = std::max(0.01f, distance - radius * 2.0f);
                camera->FarClipPlane = distance + radius * 2.0f;
                if (!studio.Module<engine::SceneRenderer>().RenderNow(*camera)) continue;
                std::shared_ptr<engine::Texture> picture = target.ToTexture();
                if (!picture) continue;
                item.ShopSprite = engine::Sprite::FromTexture(std::move(picture));
                item.RewardSprite = item.ShopSprite;
                ++result.Pictures;
            }
        }
        camera->TargetTexture = nullptr;
    }
    if (game) game->MakeCurrent();
    result.Milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    return result;
}

} // namespace QuorvelSDKSlim::Shop
