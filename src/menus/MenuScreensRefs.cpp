/*
 * Gathers the screens below this object into a map by class name, and keeps a separate list of
 * direct children for HideAllScreens, which does nothing until reloadScreensList has filled it.
 */
#include "menus/MenuScreensRefs.h"

#include "engine/core/GameObject.h"
#include "menus/MenuManager.h"
#include "menus/MenuScreenBase.h"

void MenuScreensRefs::Awake() {
    MenuManager::Instance()->MenuScreensRefs = this;
    std::vector<MenuScreenBase*> screens;
    GetGameObject()->GetComponentsInChildren(screens, true);
    for (MenuScreenBase* screen : screens) AddScreen(screen->ScreenName(), screen);
}

void MenuScreensRefs::AddScreen(const std::string& i_Name, MenuScreenBase* i_MenuScreenBase) {
    // try_emplace leaves an existing entry alone, so a second screen of the same class stays out
    // of the map.
    MenuScreenList.try_emplace(i_Name, i_MenuScreenBase);
}

void MenuScreensRefs::HideAllScreens() {
    for (auto& s : ScreensList)
        if (MenuScreenBase* screen = s.Get()) screen->GetGameObject()->SetActive(false);
}

void MenuScreensRefs::reloadScreensList() {
    ScreensList.clear();
    const engine::GameObject* root = GetGameObject();
    for (int i = 0; i < root->ChildCount(); ++i)
        if (MenuScreenBase* screen = root->Child(i)->GetComponent<MenuScreenBase>()) ScreensList.emplace_back(screen);
}
