// Renders a level off-screen for looking at it: the level with the game camera, its cars started, a number of
// frames played (bots hunting the standing player), and a screenshot of the last frame. With "fight" the bots start
// around the player. Not a test: a tool for judging the look of the vehicle content.
//   vehicles_shot LEVEL FRAMES OUT.png [fight|close|fightclose|auto] [seed]
// "auto" steers the player at the nearest enemy (a crude stand-in for a person) and reports how the level ends.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "camera/RegisterCameraTypes.h"
#include "core/GameManagerBase.h"
#include "core/RegisterCoreTypes.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Window.h"
#include "engine/ui/UiTypes.h"
#include "hud/RegisterHudTypes.h"
#include "input/RegisterInputTypes.h"
#include "remote/RegisterRemoteTypes.h"
#include "storage/RegisterStorageTypes.h"
#include "ui/RegisterUiTypes.h"
#include "vehicles/Bot.h"
#include "vehicles/Level.h"
#include "vehicles/PhysicsLayers.h"
#include "vehicles/Player.h"
#include "vehicles/RegisterVehiclesTypes.h"

// Sets up a scene by hand, without the game manager: window, component types, pools, camera,
// level, start events, then the frames and the screenshot. The exit code is 1 for bad usage, a
// missing window or a failed screenshot, and the asset error code when a template is refused.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: vehicles_shot LEVEL FRAMES OUT.png [fight] [seed]\n");
        return 1;
    }
    // atoi turns text that is not a number into 0, so a mistyped frame count plays no frames.
    const int levelNumber = std::atoi(argv[1]);
    const int frames = std::atoi(argv[2]);
    const std::string mode = argc > 4 ? argv[4] : "";
    // Found as parts of the word, so "fightclose" switches on both; "auto" has to match exactly.
    const bool fight = mode.find("fight") != std::string::npos;
    const bool close = mode.find("close") != std::string::npos;
    const bool autopilot = mode == "auto";
    const unsigned seed = argc > 5 ? unsigned(std::atoi(argv[5])) : 1u;
    // Set before anything else is built, so that whatever the run stores goes to a scratch
    // directory.
    engine::DataDir::Set("/tmp/gearsaw-vehicles-shot");
    try {
        engine::Scene scene(seed);
        engine::WindowSettings settings;
        settings.Headless = true;
        std::string error;
        engine::Window* window = engine::Window::TryOpen(scene, settings, &error);
        if (!window) {
            std::fprintf(stderr, "no window: %s\n", error.c_str());
            return 1;
        }
        // A template can only name component types that are registered, so all of this comes
        // before the first instantiation.
        engine::RegisterEngineComponents();
        engine::RegisterPhysicsComponents();
        RegisterCoreTypes();
        RegisterStorageTypes();
        RegisterRemoteTypes();
        RegisterUiTypes();
        RegisterVehiclesTypes();
        RegisterInputTypes();
        RegisterCameraTypes();
        RegisterHudTypes();
        PhysicsLayers::Instance()->Apply(engine::Physics::World());
        // The effect pools are created ahead of the level, so they are there when its cars start
        // to play.
        engine::InstantiateJson(scene, R"({"name": "PoolManager", "components": [{"type": "PoolManager",
            "PoolItemsDefinition": {
              "Spark": {"Template": "prefabs/effects/Spark.json", "InitialQuantity": 4},
              "DeathPoof": {"Template": "prefabs/effects/DeathPoof.json", "InitialQuantity": 8},
              "CarPartExplosion": {"Template": "prefabs/effects/CarPartExplosion.json", "InitialQuantity": 8},
              "InteractableVFX": {"Template": "prefabs/effects/InteractableVFX.json", "InitialQuantity": 2}}}]})",
                                "pools");
        engine::GameObject* rig = engine::Instantiate(engine::TemplateRef{"prefabs/CameraRig.json"});
        // Moves the camera's dolly to a fixed place for a nearer view; a rig without one is left
        // as it is.
        if (close)
            if (engine::GameObject* dolly = rig->FindDescendant("Dolly"))
                dolly->GetTransform()->SetLocalPosition({0, 0, 15});
        char name[64];
        // The number is padded to two digits, so 3 gives levels/Level03.json.
        std::snprintf(name, sizeof name, "levels/Level%02d.json", levelNumber);
        engine::GameObject* level = engine::Instantiate(engine::TemplateRef{name});
        Player* player = level->GetComponentInChildren<Player>();
        // Moved before the start events are raised, so the bots begin the level from these places.
        if (fight && player) {
            const engine::Vector3 at = player->GetTransform()->Position();
            std::vector<Bot*> bots;
            level->GetComponentsInChildren(bots);
            for (size_t i = 0; i < bots.size(); ++i) {
                // Spreads the bots evenly on a circle of radius 3.2 around the player, starting at
                // 0.6 radians. With four bots they stand a quarter turn apart, the first at about
                // (2.64, 1.81) from the player. Without bots the loop does not run, so the
                // division by their number is not reached.
                const float a = 6.2831853f * float(i) / float(bots.size()) + 0.6f;
                const engine::Vector3 p = at + engine::Vector3(3.2f * std::cos(a), 0, 3.2f * std::sin(a));
                // Each bot looks at a point 1.5 to the side of the player and not straight at it.
                bots[i]->GetTransform()->SetPositionAndRotation(
                    p, engine::Quaternion::LookRotation(at - p + engine::Vector3(1.5f, 0, 0)));
            }
        }
        GameManagerBase::OnLevelLoaded.Raise();
        GameManagerBase::OnLevelStarted.Raise();
        std::vector<Bot*> enemies;
        level->GetComponentsInChildren(enemies, true);
        // Declared outside the loop because the early exits below leave it at the number of frames
        // really played, which the report prints.
        int frame = 0;
        for (; frame < frames; ++frame) {
            if (autopilot && player && !player->IsDead()) {
                Bot* nearest = nullptr;
                float best = 1e9f;
                for (Bot* b : enemies)
                    if (!b->IsDead()) {
                        const float d = engine::Vector3::Distance(b->GetTransform()->Position(),
                                                                  player->GetTransform()->Position());
                        if (d < best) best = d, nearest = b;
                    }
                // No enemy is left alive, so there is nothing to steer at and the run ends early.
                if (!nearest) break;
                engine::Rigidbody* body = player->Body();
                engine::Vector3 to = nearest->GetTransform()->Position() - body->Position();
                // Drops the height difference so that the car turns on the level and does not tip
                // towards its target.
                to.y = 0;
                // Covers 12% of the remaining angle each frame, which makes the turn fast at first
                // and then gentle. Against a target that stands still, about 28% of the angle is
                // left after ten frames (0.88 to the tenth power).
                body->SetRotation(
                    engine::Quaternion::Slerp(body->Rotation(), engine::Quaternion::LookRotation(to), 0.12f));
                const engine::Vector3 v = player->GetTransform()->Forward() * 7.0f;
                // The horizontal velocity is replaced every frame, while the vertical part is kept
                // so that the car still falls under gravity.
                body->SetVelocity({v.x, body->Velocity().y, v.z});
            }
            if (autopilot && player && player->IsDead()) break;
            scene.Step(1.0f / 60.0f);
        }
        if (autopilot)
            std::printf("%s: %s after %.1f s\n", name, player && !player->IsDead() ? "won" : "lost",
                        double(engine::Time::CurrentTime()));
        // Taken after the last step, so the picture shows the state that the counts below
        // describe.
        if (!window->SaveScreenshot(argv[3])) return 1;
        int dead = 0, parts = 0;
        std::vector<CharacterBase*> cars;
        level->GetComponentsInChildren(cars, true);
        for (CharacterBase* c : cars) {
            // Counts over all cars, the player and the dead ones included, and each car can add up
            // to two lost parts.
            dead += c->IsDead() ? 1 : 0;
            parts += (c->IsFrontPartActive() ? 0 : 1) + (c->IsBackPartActive() ? 0 : 1);
        }
        std::printf("%s after %d frames: %zu cars, %d dead, %d parts lost\n", name, frames, cars.size(), dead, parts);
    } catch (const engine::AssetError& e) {
        // A template error ends with its own exit code, so a calling script can tell it from the
        // plain failures.
        std::fprintf(stderr, "%s\n", e.what());
        return engine::kAssetErrorExitCode;
    }
    return 0;
}
