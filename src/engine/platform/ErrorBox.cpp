/*
 * Shows the box through SDL without a parent window, so none has to exist.
 */
#include "engine/platform/ErrorBox.h"

#include <SDL.h>

namespace engine {

bool ShowErrorBox(const std::string& i_Title, const std::string& i_Message) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, i_Title.c_str(), i_Message.c_str(), nullptr) == 0;
}

} // namespace engine
