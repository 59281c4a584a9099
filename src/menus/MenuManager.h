// The game's screen manager: on start it opens the welcome screen unless it is already open.
#pragma once
#include "core/ReflectFwd.h"
#include "menus/MenuManagerBase.h"

class MenuManager : public MenuManagerBase {
public:
    void Start() override;

    static void Reflect(engine::FieldList<MenuManager>& f);
};
