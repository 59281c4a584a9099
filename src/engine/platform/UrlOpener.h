// Opening a web address in the desktop's browser (the consent screen's links): the desktop's opener program runs
// directly, with the address as its one argument, never through a shell, and only for http and https addresses.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

class UrlOpener final : public SceneModule {
public:
    /// Starts a program: the arguments begin with the program's name. True when it started.
    using Launcher = std::function<bool(const std::vector<std::string>& i_Arguments)>;
    /// The desktop's opener, found on the PATH.
    static constexpr const char* kOpener = "xdg-open";

    explicit UrlOpener(Scene& i_Scene);
    ~UrlOpener() override;

    /// Opens the address with the desktop's opener; true when it was started. Anything but a plain http or https
    /// address is refused with a logged warning and never reaches the launcher.
    bool Open(std::string_view i_Url);
    /// Why the address would be refused, or empty when it may be opened: the scheme must be http or https (any
    /// case), a host must follow, and only characters allowed in an address may appear (no spaces or controls).
    static std::string_view RefusalReason(std::string_view i_Url);

    /// Replaces how the opener is started (tests); an empty launcher restores the default.
    void SetLauncher(Launcher i_Launcher);
    /// The default launcher: starts the program detached in its own session, with no shell, inheriting only the
    /// standard streams. True when it started.
    bool Spawn(const std::vector<std::string>& i_Arguments);

    /// The current scene's opener.
    static UrlOpener& Current();

private:
    /// Collects the exit status of programs started earlier that have ended.
    void ReapChildren();

    Launcher m_Launcher;
    std::vector<pid_t> m_Children;
};

} // namespace engine
