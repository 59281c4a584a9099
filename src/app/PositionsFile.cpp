/*
 * Every third frame, gathers the game state, level, joystick hold, next button tap and car places
 * from the live scene and prints them as lines of text. The managers, camera and level are looked
 * up afresh on each write and may be absent: a missing manager gives -1 or 0, a missing camera or
 * level drops the car lines. All of it goes to the partial file first, and the rename at the end
 * publishes it.
 */
#include "app/PositionsFile.h"

#include <cstdio>

#include "app/Autopilot.h"
#include "app/UiActions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "input/InputManager.h"
#include "storage/StorageManager.h"
#include "vehicles/Bot.h"
#include "vehicles/Level.h"
#include "vehicles/Player.h"

namespace {

// A car's place in window pixels from the top left; false when it is behind the camera.
bool OnScreen(const engine::Camera& i_Camera, const engine::Transform& i_Car, int& o_X, int& o_Y) {
    const engine::Vector3 p = i_Camera.WorldToScreenPoint(i_Car.Position());
    if (p.z <= 0.0f) return false;
    o_X = int(p.x + 0.5f);
    // Screen points count y from the bottom, so it is flipped: height 720 and p.y 700.2 give 20.3,
    // cut to 20. Only depth is tested, so a car beside the view still passes, with coordinates
    // outside the window.
    o_Y = int(float(engine::Screen::Height()) - p.y + 0.5f);
    return true;
}

} // namespace

PositionsFile::PositionsFile(std::string i_Path) : m_Path(std::move(i_Path)), m_Partial(m_Path + ".part") {}

void PositionsFile::AfterFrame(engine::Scene& i_Scene, int i_Frame) {
    if (i_Frame % kEvery != 0) return;
    std::FILE* f = std::fopen(m_Partial.c_str(), "w");
    // Leaves the last published file as it was; the next attempt comes three frames later.
    if (!f) return;
    const GameManager* game = GameManager::Existing();
    const StorageManager* storage = StorageManager::Existing();
    const int height = engine::Screen::Height();
    const InputManager* input = InputManager::Existing();
    std::fprintf(f, "frame %d\nstate %d\nlevel %d\nscreen %d %d\nheld %d\n", i_Frame, game ? int(game->GameState) : -1,
                 storage ? storage->CurrentLevel() : -1, engine::Screen::Width(), height,
                 input && input->IsInputDown() ? 1 : 0);
    for (const AutopilotTap& tap : Autopilot::Taps()) {
        engine::GameObject* target = i_Scene.Find(tap.Button);
        if (!target) continue;
        // An object without a Button component still counts as a target; only a button that is
        // switched off is passed over.
        if (auto* button = target->GetComponent<engine::Button>(); button && !button->IsInteractable()) continue;
        engine::Vector2 point;
        if (!UiObjectCentre(i_Scene, tap.Button, point)) continue;
        std::fprintf(f, "tap %d %d\n", int(point.x + 0.5f), int(float(height) - point.y + 0.5f));
        break;
    }
    const engine::Camera* camera = engine::Camera::Main();
    Level* level = GameManager::Existing() ? GameManager::Existing()->CurrentLevel.Get() : nullptr;
    if (camera && level) {
        int x = 0, y = 0;
        const Player* player = level->GetGameObject()->GetComponentInChildren<Player>();
        if (player && !player->IsDead() && OnScreen(*camera, *player->GetTransform(), x, y))
            std::fprintf(f, "player %d %d\nheight %.2f\n", x, y, double(player->GetTransform()->Position().y));
        for (const Bot* bot : level->Bots())
            if (bot && !bot->IsDead() && bot->GetGameObject()->ActiveInHierarchy() &&
                OnScreen(*camera, *bot->GetTransform(), x, y))
                std::fprintf(f, "bot %d %d\n", x, y);
    }
    // Closing writes out the buffered text, so it must come before the rename.
    std::fclose(f);
    std::rename(m_Partial.c_str(), m_Path.c_str());
}
