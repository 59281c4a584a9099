// The registry of screens: every screen below it, indexed by the simple name of its class (the first in
// hierarchy order wins a name). It hands itself to the screen manager when it wakes.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/ExecutionOrder.h"
#include "core/ReflectFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class MenuScreenBase;

class MenuScreensRefs : public engine::Behaviour {
public:
    std::map<std::string, engine::Ref<MenuScreenBase>, std::less<>> MenuScreenList;
    /// Filled only by reloadScreensList.
    std::vector<engine::Ref<MenuScreenBase>> ScreensList;

    int ExecutionOrder() const override { return ExecutionOrderOf(eExecutionOrderBase::MenuScreensRefs); }
    /// Registers with the screen manager, then every screen below, inactive ones included, in hierarchy order.
    void Awake() override;

    /// Adds the pair unless the key is already taken.
    void AddScreen(const std::string& i_Name, MenuScreenBase* i_MenuScreenBase);
    /// Deactivates every screen of ScreensList.
    void HideAllScreens();
    /// Rebuilds ScreensList from the screens on the registry's direct children, in child order.
    void reloadScreensList();

    static void Reflect(engine::FieldList<MenuScreensRefs>& f);
};
