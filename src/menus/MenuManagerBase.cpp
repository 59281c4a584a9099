/*
 * Opens, closes and resets menu screens by name through a shared map of references. Requests do
 * not touch the list of opened screens; the end callbacks do, so a screen counts as open from the
 * end of its opening to the end of its closing. A game reset empties that list and resets the
 * screens in the map.
 */
#include "menus/MenuManagerBase.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/GameManagerBase.h"
#include "menus/MenuScreensRefs.h"

// Registration lasts until OnDestroy, so a disabled manager stays registered; only the reset
// subscription follows enabling and disabling.
void MenuManagerBase::OnAwakeEvent() { IMenuManager::Register(this, this); }

void MenuManagerBase::OnEnable() { GameManagerBase::OnGameReset.Subscribe(this, &MenuManagerBase::OnCoreLoop_Reset); }

void MenuManagerBase::OnDisable() {
    GameManagerBase::OnGameReset.Unsubscribe(this, &MenuManagerBase::OnCoreLoop_Reset);
}

void MenuManagerBase::OnDestroy() { IMenuManager::Unregister(this); }

// Gives null when there are no references, the name is unknown or the entry is empty; open and
// close requests then do nothing.
MenuScreenBase* MenuManagerBase::FindScreen(std::string_view i_MenuScreen) const {
    const ::MenuScreensRefs* refs = MenuScreensRefs.Get();
    if (!refs) return nullptr;
    auto it = refs->MenuScreenList.find(i_MenuScreen);
    return it == refs->MenuScreenList.end() ? nullptr : it->second.Get();
}

void MenuManagerBase::OpenMenuScreen(std::string_view i_MenuScreen) {
    if (MenuScreenBase* screen = FindScreen(i_MenuScreen)) screen->Open();
}

void MenuManagerBase::OpenMenuScreen(std::string_view i_MenuScreen, bool i_Animate) {
    if (MenuScreenBase* screen = FindScreen(i_MenuScreen)) screen->Open(i_Animate);
}

void MenuManagerBase::CloseMenuScreen(std::string_view i_MenuScreen) {
    if (MenuScreenBase* screen = FindScreen(i_MenuScreen)) screen->Close();
}

void MenuManagerBase::CloseMenuScreen(std::string_view i_MenuScreen, bool i_Animate) {
    if (MenuScreenBase* screen = FindScreen(i_MenuScreen)) screen->Close(i_Animate);
}

void MenuManagerBase::CloseAll() {
    const ::MenuScreensRefs* refs = MenuScreensRefs.Get();
    if (!refs) return;
    // Walks the map and not OpenedScreens, so a close callback that erases from that list does not
    // disturb the loop.
    for (auto& [name, s] : refs->MenuScreenList)
        if (MenuScreenBase* screen = s.Get()) screen->Close();
}

bool MenuManagerBase::IsScreenOpened(std::string_view i_MenuScreen) const {
    const MenuScreenBase* screen = FindScreen(i_MenuScreen);
    if (!screen) return false;
    // The argument is the map's key, while the list holds the screens' own names, so the search
    // needs the name from the screen.
    return std::find(OpenedScreens.begin(), OpenedScreens.end(), screen->Name()) != OpenedScreens.end();
}

void MenuManagerBase::OnCoreLoop_Reset() {
    // Cleared before the references are checked, so the list is emptied even when there are none.
    OpenedScreens.clear();
    const ::MenuScreensRefs* refs = MenuScreensRefs.Get();
    if (!refs) return;
    for (auto& [name, s] : refs->MenuScreenList)
        if (MenuScreenBase* screen = s.Get()) screen->Reset();
}

void MenuManagerBase::OnMenu_ScreenOpenStart(MenuScreenBase*) {}

void MenuManagerBase::OnMenu_ScreenOpenEnd(MenuScreenBase* i_MenuScreen) {
    OpenedScreens.push_back(i_MenuScreen->Name());
}

void MenuManagerBase::OnMenu_ScreenCloseStart(MenuScreenBase*) {}

void MenuManagerBase::OnMenu_ScreenCloseEnd(MenuScreenBase* i_MenuScreen) {
    auto it = std::find(OpenedScreens.begin(), OpenedScreens.end(), i_MenuScreen->Name());
    // Removes one entry, the first match; a screen that is not listed changes nothing.
    if (it != OpenedScreens.end()) OpenedScreens.erase(it);
}
