/*
 * Lets the base class start first, then checks the welcome screen.
 */
#include "menus/MenuManager.h"

void MenuManager::Start() {
    MenuManagerBase::Start();
    if (!IsScreenOpened("Screen_Welcome")) OpenMenuScreen("Screen_Welcome");
}
