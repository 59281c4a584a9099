// Renders a level with cannons off-screen for looking at them: the level with the game camera and its cars started,
// the first mortar aimed next to the player (or at the nearest bot), and a screenshot taken while the ball flies
// over its marker ("marker") or just after it has come down ("blast"). Not a test: a tool for judging the look of
// the cannon content.
//   cannons_shot LEVEL OUT.png marker|blast[close]|mortar|roller [seed]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/GameTypes.h"
#include "camera/FollowCamera.h"
#include "cannons/CannonBall.h"
#include "cannons/Canoon.h"
#include "config/GameConfig.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Template.h"
#include "engine/core/Core.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Window.h"
#include "game/GameManagerBase.h"
#include "vehicles/Bot.h"
#include "vehicles/PhysicsLayers.h"
#include "vehicles/Player.h"

// The program opens a headless window, builds pools, camera rig and level in one scene, and then
// steps that scene by hand at 60 frames per second until the wanted moment. The mode decides the
// path: "roller" waits for the first volley and returns early, while the other modes park a bot
// beside the player, aim the mortar at it and wait for the ball. After the screenshot it prints
// the cars, the ball and the aim point, so that the picture can be compared with numbers. Bad
// arguments, a missing window or a missing shot give exit code 1.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: cannons_shot LEVEL OUT.png marker|blast[close]|mortar|roller [seed]\n");
        return 1;
    }
    // Text that is not a number becomes 0 and so asks for levels/Level00.json.
    const int levelNumber = std::atoi(argv[1]);
    const std::string mode = argv[3];
    // The seed goes into the scene, so another value can give another course of the same level.
    const unsigned seed = argc > 4 ? unsigned(std::atoi(argv[4])) : 1u;
    // A folder of its own keeps the tool away from the progress stored by the game.
    engine::DataDir::Set("/tmp/gearsaw-cannons-shot");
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
        RegisterGameTypes();
        PhysicsLayers::Instance()->Apply(engine::Physics::World());
        // The pools come before the level, so that balls and effects can be taken from them as
        // soon as a cannon fires.
        engine::InstantiateJson(scene, R"({"name": "PoolManager", "components": [{"type": "PoolManager",
            "PoolItemsDefinition": {
              "Spark": {"Template": "prefabs/effects/Spark.json", "InitialQuantity": 4},
              "DeathPoof": {"Template": "prefabs/effects/DeathPoof.json", "InitialQuantity": 8},
              "CarPartExplosion": {"Template": "prefabs/effects/CarPartExplosion.json", "InitialQuantity": 8},
              "InteractableVFX": {"Template": "prefabs/effects/InteractableVFX.json", "InitialQuantity": 2},
              "CannonExplode": {"Template": "prefabs/effects/CannonExplode.json", "InitialQuantity": 2},
              "CannonBall": {"Template": "prefabs/cannons/CannonBall.json", "InitialQuantity": 2},
              "RollerCannonBall": {"Template": "prefabs/cannons/RollerCannonBall.json", "InitialQuantity": 2}}}]})",
                                "pools");
        engine::GameObject* rig = engine::Instantiate(engine::TemplateRef{"prefabs/CameraRig.json"});
        // "close" may stand anywhere in the mode, so "markerclose" and "blastclose" both move the
        // camera in.
        const bool closeUp = mode.find("close") != std::string::npos;
        if (closeUp)
            if (engine::GameObject* dolly = rig->FindDescendant("Dolly"))
                dolly->GetTransform()->SetLocalPosition({0, 0, 13});
        char name[64];
        // Two digits with a leading zero: level 7 gives levels/Level07.json.
        std::snprintf(name, sizeof name, "levels/Level%02d.json", levelNumber);
        engine::GameObject* level = engine::Instantiate(engine::TemplateRef{name});
        Player* player = level->GetComponentInChildren<Player>();
        Canoon* mortar = level->GetComponentInChildren<Canoon>();
        // Handled before the check for a player and a mortar, so it also works for levels without
        // a mortar.
        if (mode == "roller") {
            // The first volley of the roller cannons, a second after it was fired.
            std::vector<Bot*> bots;
            level->GetComponentsInChildren(bots);
            GameManagerBase::OnLevelLoaded.Raise();
            GameManagerBase::OnLevelStarted.Raise();
            for (Bot* bot : bots) bot->SetEnabled(false);
            // The configured delay before the shot plus one second of rolling.
            const float wait = GameConfig::Instance()->GamePlay.GeneralParameters.RollerBallTimeBeforeShot + 1.0f;
            for (float t = 0; t < wait; t += 1.0f / 60.0f) scene.Step(1.0f / 60.0f);
            return window->SaveScreenshot(argv[2]) ? 0 : 1;
        }
        // Both are used without further checks from here on.
        if (!player || !mortar) {
            std::fprintf(stderr, "%s has no player or no mortar\n", name);
            return 1;
        }
        // A bot parked beside the player, where the shot comes down.
        const engine::Vector3 at = player->GetTransform()->Position();
        const engine::Vector3 target = at + engine::Vector3(2.5f, 0, 3.0f);
        // The other bots stand still, so nothing but the shot changes the picture.
        std::vector<Bot*> bots;
        level->GetComponentsInChildren(bots);
        // In a level without bots the shot simply comes down on the empty spot beside the player.
        if (!bots.empty())
            bots[0]->GetTransform()->SetPositionAndRotation(target, engine::Quaternion::Euler(0, 200, 0));
        GameManagerBase::OnLevelLoaded.Raise();
        GameManagerBase::OnLevelStarted.Raise();
        for (Bot* bot : bots) bot->SetEnabled(false);
        scene.Step(1.0f / 60.0f);
        mortar->AimAt(target + engine::Vector3(0.6f, 0, 0), 68.0f);
        // Runs on from the wait for the shot into the wait for the landing, so the limit of 4000
        // frames in the second loop includes those already spent in the first.
        int frame = 0;
        // At most 2000 frames, about 33 seconds of game time, so a mortar that never fires ends in
        // the message below and not in an endless loop.
        for (; frame < 2000 && !mortar->HasFired(); ++frame) scene.Step(1.0f / 60.0f);
        CannonBall* ball = mortar->LastBall();
        if (!ball) {
            std::fprintf(stderr, "the mortar did not fire\n");
            return 1;
        }
        // Read straight after the shot, as it times the marker picture and appears in the final
        // report.
        const float flight = mortar->CurrentTimeOfFlight();
        // The follow camera has to be off first, or it would pull the rig back to the player on
        // the next frame.
        if (mode == "mortar") {
            // The camera leaves the player for the mortar, looking at it from the arena's side.
            if (auto* follow = rig->GetComponent<FollowCamera>()) follow->SetEnabled(false);
            const engine::Vector3 m = mortar->GetTransform()->Position();
            // The camera stands 3 units along +x and 3 along -z from the mortar; a yaw of -45
            // degrees looks along (-0.71, 0, 0.71), straight back at it.
            rig->GetTransform()->SetPositionAndRotation(m + engine::Vector3(3.0f, 1.5f, -3.0f),
                                                        engine::Quaternion::Euler(0, -45, 0));
            if (engine::GameObject* dolly = rig->FindDescendant("Dolly"))
                dolly->GetTransform()->SetLocalPosition({0, 0, 14});
            for (int i = 0; i < 12; ++i) scene.Step(1.0f / 60.0f);
        }
        // A prefix test, so "markerclose" counts as well. Any mode not recognised here takes the
        // blast path.
        if (mode.rfind("marker", 0) == 0 || mode == "mortar") {
            // Stops at nine tenths of the flight: for a flight of 2 s that is 1.8 s, with the ball
            // still above its marker.
            for (float t = 0; t < flight * 0.9f; t += 1.0f / 60.0f) scene.Step(1.0f / 60.0f);
        } else {
            while (ball->GetGameObject()->ActiveSelf() && frame++ < 4000) scene.Step(1.0f / 60.0f);
            // A third of a second after the ball has gone, so that the explosion has had time to
            // spread.
            for (int i = 0; i < 20; ++i) scene.Step(1.0f / 60.0f);
        }
        // Saved before the report, so a failed screenshot ends the program without printing any
        // results.
        if (!window->SaveScreenshot(argv[2])) return 1;
        std::vector<CharacterBase*> cars;
        level->GetComponentsInChildren(cars, true);
        int dead = 0;
        for (CharacterBase* c : cars) {
            dead += c->IsDead() ? 1 : 0;
            const engine::Vector3 p = c->GetTransform()->Position();
            std::printf("  %s%s at %.1f, %.1f, %.1f\n", c->Name().c_str(), c->IsDead() ? " (dead)" : "", double(p.x),
                        double(p.y), double(p.z));
        }
        // The ball's object still exists after landing; it has only been deactivated, so its last
        // position can be read.
        const engine::Vector3 b = ball->GetTransform()->Position();
        std::printf("  ball at %.1f, %.1f, %.1f aimed at %.1f, %.1f\n", double(b.x), double(b.y), double(b.z),
                    double(mortar->ShotHitPoint().x), double(mortar->ShotHitPoint().z));
        std::printf("%s: flight %.2f s, %zu cars, %d dead\n", name, double(flight), cars.size(), dead);
    } catch (const engine::AssetError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        // Broken or missing content gets an exit code of its own, which lets a calling script tell
        // it from the other failures.
        return engine::kAssetErrorExitCode;
    }
    return 0;
}
