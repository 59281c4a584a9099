// The rules every level keeps, checked on the level loaded in a scene: its cars and pickups start on ground and apart
// from each other, the spikes and the pickups, and while the welcome screen is held nothing dies, is hurt, breaks,
// pays or fires. Each fault names its rule and its object, so a designer sees what to move.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

class LevelCheck {
public:
    /// Checks where the loaded level puts its cars and pickups, and notes their health and the coins for the
    /// welcome-screen checks. Call once the level is loaded, before the start.
    void CheckPlacements(engine::Scene& i_Scene);
    /// Checks what happened since CheckPlacements while the level waited for its start.
    void CheckWelcomeHold(engine::Scene& i_Scene);
    /// One line per fault: "<level>: <rule>: <object>[ ...]".
    const std::vector<std::string>& Faults() const { return m_Faults; }

private:
    void Fault(const std::string& i_Rule, const std::string& i_Object, const std::string& i_Detail = {});

    std::string m_Level = "(no level)";
    std::map<std::string, float> m_StartHealth;
    int m_StartCoins = 0;
    std::vector<std::string> m_Faults;
};
