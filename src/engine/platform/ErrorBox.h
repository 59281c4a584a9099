// The desktop's error box: a fatal error a window player must see, shown over everything with an OK button.
#pragma once
#include <string>

namespace engine {

/// Shows a modal error box (SDL's simple message box) and waits for OK; false when the desktop cannot show one.
/// Never call it from a headless run: there is nobody to press OK.
bool ShowErrorBox(const std::string& i_Title, const std::string& i_Message);

} // namespace engine
