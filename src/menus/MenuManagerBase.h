// The screen manager: opens and closes screens by their key, records which ones have finished opening, and puts
// every screen back in its reset state when the game resets. Screens are overlays; opening one closes no other.
#pragma once
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/ExecutionOrder.h"
#include "core/Singleton.h"
#include "game/IMenuManager.h"
#include "menus/MenuScreenBase.h"

class MenuManager;
class MenuScreensRefs;

class MenuManagerBase : public Singleton<MenuManager>, public IMenuManager {
public:
    /// The screen registry; set by the registry when it wakes, empty before.
    engine::Ref<::MenuScreensRefs> MenuScreensRefs;
    /// The object name of each screen whose opening fade has ended and whose closing fade has not: one entry per
    /// finished opening, the first equal one removed per finished closing.
    std::vector<std::string> OpenedScreens;

    int ExecutionOrder() const override { return ExecutionOrderOf(eExecutionOrderBase::MenuManagerBase); }
    /// Registers with the level flow, so it can open screens.
    void OnAwakeEvent() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Every operation taking a key does nothing when the registry is missing or the key is not registered.
    void OpenMenuScreen(std::string_view i_MenuScreen) override;
    void OpenMenuScreen(std::string_view i_MenuScreen, bool i_Animate);
    void CloseMenuScreen(std::string_view i_MenuScreen);
    void CloseMenuScreen(std::string_view i_MenuScreen, bool i_Animate);
    /// Close() on every registered screen, in key order.
    void CloseAll();
    /// Whether the screen under the key has finished opening and not finished closing; false for unknown keys.
    bool IsScreenOpened(std::string_view i_MenuScreen) const override;
    /// The screen registered under T's class name, if it is a T.
    template <class T> T* GetMenuScreen() const {
        return dynamic_cast<T*>(FindScreen(MenuScreenBase::ClassKey(typeid(T))));
    }
    /// The screen registered under the key, or null.
    MenuScreenBase* FindScreen(std::string_view i_MenuScreen) const;

    /// Clears the records, then resets every registered screen.
    virtual void OnCoreLoop_Reset();
    virtual void OnMenu_ScreenOpenStart(MenuScreenBase* i_MenuScreen);
    virtual void OnMenu_ScreenOpenEnd(MenuScreenBase* i_MenuScreen);
    virtual void OnMenu_ScreenCloseStart(MenuScreenBase* i_MenuScreen);
    virtual void OnMenu_ScreenCloseEnd(MenuScreenBase* i_MenuScreen);
};
