/*
 * Replaces the bot's decision step with a plain move to a random destination.
 */
#include "vehicles/TutorialBot.h"

#include "core/ConfigFields.h"

void TutorialBot::BotBehaviour() { MoveToRandomDestination(); }

void TutorialBot::Reflect(engine::FieldList<TutorialBot>& f) { Fields(f)("m_IsPlayer", &TutorialBot::m_IsPlayer); }
