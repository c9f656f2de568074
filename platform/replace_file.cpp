#include "platform/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// A temporary file that is removed again unless it was committed by renaming it into place.
class TempFile {
public:
    explicit TempFile(const std::string& target) {
        std::string pattern = target + ".XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        m_fd = ::mkstemp(name.data());
        if (m_fd >= 0) {
            m_path = name.data();
            // mkstemp makes the file private; a stored file is an ordinary one.
            ::fchmod(m_fd, 0644);
        }
    }
    ~TempFile() {
        Close();
        if (!m_path.empty()) {
            ::unlink(m_path.c_str());
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }

    bool WriteAll(const void* data, size_t size) {
        const char* p = static_cast<const char*>(data);
        while (size > 0) {
            ssize_t n = ::write(m_fd, p, size);
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return false;
            }
            p += n;
            size -= static_cast<size_t>(n);
        }
        return ::fsync(m_fd) == 0;
    }

    bool Close() {
        if (m_fd < 0) {
            return true;
        }
        int rc = ::close(m_fd);
        m_fd = -1;
        return rc == 0;
    }

    bool RenameTo(const std::string& target) {
        if (std::rename(m_path.c_str(), target.c_str()) != 0) {
            return false;
        }
        m_path.clear();
        return true;
    }

private:
    int m_fd = -1;
    std::string m_path;
};

} // namespace

ReplaceResult ReplaceFile(const std::string& path, const void* data, size_t size) {
    TempFile temp(path);
    if (!temp.IsOpen()) {
        return ReplaceResult::CannotCreate;
    }
    if (!temp.WriteAll(data, size) || !temp.Close() || !temp.RenameTo(path)) {
        return ReplaceResult::WriteFailed;
    }
    return ReplaceResult::Written;
}

} // namespace platform
