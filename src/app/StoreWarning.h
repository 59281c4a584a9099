// The on-screen line of a window run while the progress store cannot write (a full disk, a read-only save): the
// player sees that progress is kept for now, not lost, and the line goes once the store writes again.
#pragma once
#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

class StoreWarning {
public:
    /// Builds the hidden overlay from ui/StoreWarning.json; an AssetError when it lacks its "Warning Text".
    StoreWarning();
    /// Shows, updates or hides the line to match the store.
    void AfterFrame();
    /// The line shown, empty while hidden (tests).
    std::string Shown() const;

private:
    engine::GameObject* m_Overlay = nullptr;
    engine::Text* m_Text = nullptr;
    std::string m_Trouble;
};
