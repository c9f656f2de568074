#include "tools/forge/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdlib.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "tools/forge/forge_error.h"

namespace forge {

namespace {

// A temporary file that is removed unless it was renamed into place.
class TempFile {
public:
    explicit TempFile(const std::filesystem::path& target) : m_path(target.string() + ".tmp-XXXXXX") {
        m_fd = mkstemp(m_path.data());
        if (m_fd < 0) {
            Fail("cannot create a temporary file for");
        }
    }
    ~TempFile() {
        if (m_fd >= 0) {
            close(m_fd);
        }
        if (!m_committed) {
            unlink(m_path.c_str());
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    void Write(std::span<const uint8_t> bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = write(m_fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                Fail("cannot write");
            }
            done += static_cast<size_t>(n);
        }
    }
    void RenameTo(const std::filesystem::path& target) {
        // Owner read/write plus whatever the umask allows, as an ordinary new file would get.
        mode_t mask = umask(0);
        umask(mask);
        int chmodResult = fchmod(m_fd, 0666 & ~mask);
        int closeResult = close(m_fd);
        m_fd = -1;
        if (chmodResult != 0 || closeResult != 0) {
            Fail("cannot finish");
        }
        if (std::rename(m_path.c_str(), target.c_str()) != 0) {
            Fail("cannot rename the temporary file onto");
        }
        m_committed = true;
    }

private:
    [[noreturn]] void Fail(const char* what) const {
        std::string target = m_path.substr(0, m_path.size() - std::strlen(".tmp-XXXXXX"));
        throw ForgeError(std::string(what) + " " + target + ": " + std::strerror(errno));
    }

    std::string m_path;
    int m_fd = -1;
    bool m_committed = false;
};

} // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    TempFile file(path);
    file.Write(bytes);
    file.RenameTo(path);
}

} // namespace forge
