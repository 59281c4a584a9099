// Size of a button's press animation: the configured punch, or the button's own custom scale.
#pragma once

enum class eButtonScaleSizeType : int { Default = 0, CustomScale = 1 };
