// The look an extended button or one of its graphic modules has applied: normal, or greyed out as disabled.
#pragma once

enum class eButtonState : int { Normal = 0, Disabled = 1 };
