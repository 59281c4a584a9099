// A developer aid for driving the game from outside, through the window system: every few frames the game writes
// where things are on screen to a small text file (replaced whole, so a reader never sees half of it). Made only
// with --positions and the developer tools on (--dev, or a debug build). Window pixels, from the top left:
//   frame N / state S (the game state number) / level L / screen W H / held 1 while a finger holds the joystick
//   tap X Y        the first screen button the autopilot would press now, if any
//   player X Y     the player's car while it is alive, then "height" and its height in metres over the ground plane
//   bot X Y        each live enemy car
#pragma once
#include <string>

namespace engine {
class Scene;
}

class PositionsFile {
public:
    explicit PositionsFile(std::string i_Path);

    /// Writes the file every kEvery frames; call once per frame, after the scene stepped.
    void AfterFrame(engine::Scene& i_Scene, int i_Frame);

    static constexpr int kEvery = 3;

private:
    std::string m_Path;
    std::string m_Partial; // written first, then renamed over m_Path
};
