// The first level's enemy: a bot that only wanders and never hunts.
#pragma once
#include "core/ReflectFwd.h"
#include "vehicles/Bot.h"

class TutorialBot : public Bot {
public:
    static void Reflect(engine::FieldList<TutorialBot>& f);

protected:
    void BotBehaviour() override;
};
