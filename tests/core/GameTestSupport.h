// Shared test support for the game's systems: a fresh data folder and progress store per test, asset files written
// into a temporary asset root, the game's types registered, and listeners that unsubscribe themselves.
#pragma once
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/GameTypes.h"
#include "config/GameConfig.h"
#include "config/GameSettings.h"
#include "engine/assets/Assets.h"
#include "engine/core/Core.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/TempDir.h"
#include "storage/ProgressStore.h"

namespace gametest {

/// A temporary folder removed with the object, with files written into it.
class TempFolder : public engine::TempDir {
public:
    TempFolder() : TempDir("gearsaw-test-") {}
    /// Writes a file below the folder, creating its folders.
    void Write(const std::string& i_Name, const std::string& i_Text) const {
        const auto file = Path() / i_Name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << i_Text;
    }
};

/// A subscription to a class-wide event for the duration of a scope.
template <class... A> class Listener {
public:
    Listener(engine::Event<A...>& i_Event, std::function<void(A...)> i_Handler) : m_Event(i_Event) {
        m_Event.Subscribe(this, std::move(i_Handler));
    }
    ~Listener() { m_Event.Unsubscribe(this); }
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

private:
    engine::Event<A...>& m_Event;
};

/// Each test starts a new "install": an empty data folder, a closed store, an empty asset root of its own and the
/// default configuration (levels and the rest set by the test).
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool registered = [] {
            RegisterGameTypes();
            return true;
        }();
        (void)registered;
        engine::DataDir::Set(m_Data.Path());
        ProgressStore::Close();
        engine::Assets::SetRoot(m_Assets.Path());
        GameConfig::SetInstance(std::make_unique<GameConfig>());
        GameSettings::SetInstance(std::make_unique<GameSettings>());
        NewScene();
    }
    void TearDown() override {
        m_Scene.reset();
        ProgressStore::Close();
        GameConfig::SetInstance(nullptr);
        GameSettings::SetInstance(nullptr);
    }
    /// Ends the current scene (a run of the program) and starts an empty one; the store stays.
    engine::Scene& NewScene() {
        m_Scene.reset();
        m_Scene = std::make_unique<engine::Scene>(7);
        return *m_Scene;
    }
    /// A new run: the scene and the open store are gone, the data folder stays.
    engine::Scene& NewRun() {
        m_Scene.reset();
        ProgressStore::Close();
        return NewScene();
    }
    /// Steps the scene by frames of 1/60 s.
    void Frames(int i_Count, float i_Seconds = 1.0f / 60.0f) {
        for (int i = 0; i < i_Count; ++i) m_Scene->Step(i_Seconds);
    }
    /// Writes `i_Count` level templates "levels/LNN.json" (named "L1", "L2", ...) and lists them in the config.
    void UseLevels(int i_Count) {
        auto& levels = GameConfig::Instance()->Levels.Levels;
        levels.clear();
        for (int i = 1; i <= i_Count; ++i) {
            const std::string name = "levels/L" + std::to_string(i) + ".json";
            m_Assets.Write(name, R"({"name": "L)" + std::to_string(i) + R"(", "components": [{"type": "Level"}]})");
            levels.push_back(engine::TemplateRef{name});
        }
    }
    engine::Scene& Scene() { return *m_Scene; }

    TempFolder m_Data;
    TempFolder m_Assets;
    std::unique_ptr<engine::Scene> m_Scene;
};

} // namespace gametest
