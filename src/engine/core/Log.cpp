#include "engine/core/Log.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine::Log {

namespace {
std::atomic<bool> g_Enabled{true};
std::atomic<int> g_Warnings{0};
// The console sink of the logger SetFile made, so that switching the console off leaves the file sink writing.
std::shared_ptr<spdlog::sinks::sink> g_Console;

// A quiet console still shows warnings and errors: a save that cannot be written must never pass unseen.
void ApplyConsoleLevel() {
    if (g_Console) g_Console->set_level(g_Enabled ? spdlog::level::trace : spdlog::level::warn);
}

// The open log file's descriptor, for the crash handler (read from a signal handler: lock-free).
std::atomic<int> g_FileFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

// The file sink of the logger SetFile made.
std::shared_ptr<spdlog::sinks::sink> g_FileSink;

// Writes formatted lines to a file descriptor the log opened itself (see OpenLogFile).
class FdSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit FdSink(int i_Fd) : m_Fd(i_Fd) { g_FileFd = i_Fd; }
    ~FdSink() override {
        int expected = m_Fd;
        g_FileFd.compare_exchange_strong(expected, -1);
        close(m_Fd);
    }

protected:
    void sink_it_(const spdlog::details::log_msg& i_Message) override {
        spdlog::memory_buf_t line;
        formatter_->format(i_Message, line);
        const char* data = line.data();
        size_t left = line.size();
        while (left > 0) {
            const ssize_t n = write(m_Fd, data, left);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return; // a full disk drops the line; the console still has it
            data += n;
            left -= size_t(n);
        }
    }
    void flush_() override {}

private:
    int m_Fd;
};

// Opens the log file for a new run: never through a symbolic link, never anything but a regular file (a FIFO or a
// device would hang or swallow the log), the previous run's log kept as <path>.1. -1 with the reason otherwise.
int OpenLogFile(const std::string& i_Path, std::string& o_Error) {
    struct stat info {};
    if (lstat(i_Path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) {
            o_Error = "it is not a regular file (a link, a pipe or a device); it is left alone";
            return -1;
        }
        const std::string previous = i_Path + ".1";
        struct stat old {};
        // The previous log's name may only be replaced when it holds a file (rename never follows a link anyway).
        if (lstat(previous.c_str(), &old) != 0 || S_ISREG(old.st_mode)) std::rename(i_Path.c_str(), previous.c_str());
    }
    const int fd = open(i_Path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        o_Error = std::strerror(errno);
        return -1;
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        o_Error = "it is not a regular file";
        return -1;
    }
    // Only reached when the previous log could not be renamed: this run's log still starts empty.
    if (info.st_size > 0 && ftruncate(fd, 0) != 0) {
        o_Error = std::strerror(errno);
        close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
    return fd;
}

#ifdef NDEBUG
std::atomic<bool> g_Development{false};
#else
std::atomic<bool> g_Development{true};
#endif

/// The call sites that have had their misuse warning.
struct WarnedSites {
    std::mutex Lock;
    std::vector<engine::SourceLocation> Sites;
};
WarnedSites& Warned() {
    static WarnedSites warned;
    return warned;
}
} // namespace

void Write(eLevel i_Level, std::string_view i_Message) {
    if (i_Level == eLevel::Warning) ++g_Warnings;
    // Before SetFile there is only spdlog's console logger; a quiet console drops its info lines only.
    if (!g_Enabled && !g_Console && i_Level == eLevel::Info) return;
    switch (i_Level) {
    case eLevel::Info:
        spdlog::info("{}", i_Message);
        break;
    case eLevel::Warning:
        spdlog::warn("{}", i_Message);
        break;
    case eLevel::Error:
        spdlog::error("{}", i_Message);
        break;
    }
}

void SetFile(const std::string& i_Path) {
    g_Console = std::make_shared<spdlog::sinks::stdout_color_sink_mt>();
    ApplyConsoleLevel();
    std::vector<spdlog::sink_ptr> sinks{g_Console};
    std::string error;
    g_FileSink.reset();
    if (!i_Path.empty()) {
        if (const int fd = OpenLogFile(i_Path, error); fd >= 0) {
            g_FileSink = std::make_shared<FdSink>(fd);
            sinks.push_back(g_FileSink);
        }
    }
    auto logger = std::make_shared<spdlog::logger>("gearsaw", sinks.begin(), sinks.end());
    logger->flush_on(spdlog::level::info);
    spdlog::set_default_logger(logger);
    if (!error.empty()) Write(eLevel::Warning, "cannot write the log file " + i_Path + ": " + error);
}

int FileDescriptor() { return g_FileFd; }

void WriteToFile(eLevel i_Level, std::string_view i_Message) {
    if (!g_FileSink) return;
    const spdlog::level::level_enum level = i_Level == eLevel::Error     ? spdlog::level::err
                                            : i_Level == eLevel::Warning ? spdlog::level::warn
                                                                         : spdlog::level::info;
    g_FileSink->log(spdlog::details::log_msg("gearsaw", level, i_Message));
    g_FileSink->flush();
}

void SetEnabled(bool i_Enabled) {
    g_Enabled = i_Enabled;
    ApplyConsoleLevel();
}
bool IsEnabled() { return g_Enabled; }
int WarningCount() { return g_Warnings; }

bool IsDevelopmentBuild() { return g_Development; }
void SetDevelopmentBuild(bool i_Development) { g_Development = i_Development; }

bool FirstWarningAt(const engine::SourceLocation& i_Site) {
    WarnedSites& warned = Warned();
    std::lock_guard lock(warned.Lock);
    // By name, not by pointer: an inline function's sites may carry a copy of the file name in each unit.
    for (const engine::SourceLocation& s : warned.Sites)
        if (s.line() == i_Site.line() && s.column() == i_Site.column() &&
            std::strcmp(s.file_name(), i_Site.file_name()) == 0)
            return false;
    warned.Sites.push_back(i_Site);
    return true;
}

} // namespace engine::Log
