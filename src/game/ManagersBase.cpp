/*
 * Silences the log outside development builds, fills the registry through the installed callback
 * and forwards developer triggers to the game manager.
 */
#include "game/ManagersBase.h"

#include "core/DevelopmentBuild.h"
#include "engine/core/Log.h"
#include "game/GameManager.h"
#include "game/Managers.h"

void ManagersBase::OnAwakeEvent() {
    if (!kDevelopmentBuild) engine::Log::SetEnabled(false);
}

void ManagersBase::Reset() {
    if (s_Fill) s_Fill(*this);
}

void ManagersBase::SetRefs(engine::SetRefsContext&) { Reset(); }

// The leading :: is needed because inside this class GameManager names the reference member, not
// the class.
void ManagersBase::SimulateLevelCompleted() { ::GameManager::Instance()->SimulateLevelCompleted(); }
void ManagersBase::SimulateLevelFailedWithRevive() { ::GameManager::Instance()->SimulateLevelFailedWithRevive(); }
void ManagersBase::SimulateLevelFailed() { ::GameManager::Instance()->SimulateLevelFailed(); }
