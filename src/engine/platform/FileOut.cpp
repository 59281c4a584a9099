/*
 * Writes straight to the target path, keeps the first error met and closes the descriptor whatever
 * happened.
 */
#include "engine/platform/FileOut.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

bool WriteWholeFile(const std::string& i_Path, std::string_view i_Bytes, std::string& o_Error) {
    const int fd = open(i_Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        o_Error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    // Devices and pipes are neither flushed with fsync nor removed after an error.
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    int error = 0;
    for (size_t done = 0; done < i_Bytes.size();) {
        // A write may take only part: if 4 of 10 bytes go out, the next round sends the other 6.
        const ssize_t n = write(fd, i_Bytes.data() + done, i_Bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of 0 sets no errno, so EIO is reported.
            error = n < 0 ? errno : EIO;
            break;
        }
        done += size_t(n);
    }
    // A full disk may only show at the flush to the device or at the close.
    if (!error && regular && fsync(fd) != 0 && errno != EINVAL) error = errno;
    if (close(fd) != 0 && !error) error = errno;
    if (!error) return true;
    o_Error = std::strerror(error);
    if (regular) unlink(i_Path.c_str());
    return false;
}

} // namespace engine
