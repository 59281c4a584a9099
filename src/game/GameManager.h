// The game's level flow: chooses, creates and destroys the level, opens the end-of-level screens and advances the
// stored level number.
#pragma once
#include "core/ReflectFwd.h"
#include "engine/core/Object.h"
#include "game/GameManagerBase.h"

class Level;

class GameManager : public GameManagerBase {
public:
    /// The Level component of the level in the scene now; empty before the first load. The level registers
    /// itself when it is enabled (RegisterLevel) and leaves when it is disabled.
    engine::Ref<Level> CurrentLevel;
    /// (Templates so that this folder, below the levels, needs no complete Level type; L is Level.)
    template <class L> void RegisterLevel(L* i_Level) { CurrentLevel = i_Level; }
    template <class L> void UnregisterLevel(const L* i_Level) {
        if (CurrentLevel.Get() == i_Level) CurrentLevel = nullptr;
    }

    /// The template index of a level number among `i_TemplateCount` templates: level 1 is the first template,
    /// later numbers repeat the list from its second entry, and every number that would wrap to the first uses the
    /// fifteenth (the last, with fewer than 15). -1 without templates.
    static int LevelIndexFor(int i_Level, int i_TemplateCount);
    /// The level object in the scene now.
    engine::GameObject* LevelObject() const { return m_LevelObject.Get(); }

    /// Each run resumes at the highest level reached.
    void OnAwakeEvent() override;
    void LevelLoaded() override;
    void LevelStarted() override;
    void LevelCompleted() override;
    void LevelFailed() override;
    void LevelFailedNoContinue() override;

    static void Reflect(engine::FieldList<GameManager>& f);

private:
    engine::Ref<engine::GameObject> m_LevelObject;
};
