#include "engine/platform/UrlOpener.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"

extern char** environ;

namespace engine {

namespace {

constexpr size_t kMaxLength = 8192;

// The characters of RFC 3986 (unreserved, reserved and '%'); anything else, spaces and controls above all, has no
// business in an address handed to another program.
bool IsAddressCharacter(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    return c != 0 && std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr;
}

bool IsWebScheme(std::string_view i_Scheme) {
    std::string lower(i_Scheme);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return lower == "http" || lower == "https";
}

} // namespace

UrlOpener::UrlOpener(Scene& i_Scene) { (void)i_Scene; }

UrlOpener::~UrlOpener() { ReapChildren(); }

UrlOpener& UrlOpener::Current() { return Scene::Current()->Module<UrlOpener>(); }

std::string_view UrlOpener::RefusalReason(std::string_view i_Url) {
    if (i_Url.empty()) return "the address is empty";
    if (i_Url.size() > kMaxLength) return "the address is too long";
    const size_t schemeEnd = i_Url.find("://");
    if (schemeEnd == std::string_view::npos || !IsWebScheme(i_Url.substr(0, schemeEnd)))
        return "only http and https addresses are opened";
    const std::string_view rest = i_Url.substr(schemeEnd + 3);
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return "the address names no host";
    for (char c : i_Url)
        if (!IsAddressCharacter(static_cast<unsigned char>(c)))
            return "the address holds a space, a control or another character not allowed in an address";
    return {};
}

bool UrlOpener::Open(std::string_view i_Url) {
    // The address itself is not logged: it may be long, hold query secrets, or be built to garble the log.
    if (const std::string_view reason = RefusalReason(i_Url); !reason.empty()) {
        Log::Warning("Not opening an address: {}", reason);
        return false;
    }
    const std::vector<std::string> arguments{kOpener, std::string(i_Url)};
    return m_Launcher ? m_Launcher(arguments) : Spawn(arguments);
}

void UrlOpener::SetLauncher(Launcher i_Launcher) { m_Launcher = std::move(i_Launcher); }

bool UrlOpener::Spawn(const std::vector<std::string>& i_Arguments) {
    ReapChildren();
    if (i_Arguments.empty()) return false;
    std::vector<char*> argv;
    argv.reserve(i_Arguments.size() + 1);
    for (const std::string& a : i_Arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // The child gets no descriptor beyond the standard streams (not the store's database, say), a session of its
    // own so the game's terminal signals do not reach the browser, no blocked signals and a default SIGPIPE.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, pipe;
    sigemptyset(&none);
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &pipe);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t child = 0;
    const int error = posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Warning("Cannot start {}: {}", i_Arguments[0], std::strerror(error));
        return false;
    }
    m_Children.push_back(child);
    return true;
}

void UrlOpener::ReapChildren() {
    std::erase_if(m_Children, [](pid_t child) {
        int status = 0;
        const pid_t done = waitpid(child, &status, WNOHANG);
        return done == child || (done < 0 && errno == ECHILD);
    });
}

} // namespace engine
