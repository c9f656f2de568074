/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target. TempFile
 * owns the descriptor and the temporary name, and its destructor cleans up after a failure at any
 * step. A process that is killed runs no destructor, so RemoveUnfinished later finds such
 * leftovers by their name pattern and deletes them. Both sides depend on kTempSuffix keeping its
 * shape.
 */
#include "tools/forge/atomic_file.h"

#include <algorithm>
#include <cctype>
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

constexpr const char* kTempSuffix = ".tmp-XXXXXX"; // the template mkstemp fills in

// A temporary file that is removed unless it was renamed into place.
class TempFile {
public:
    // The temporary file shares the target's folder because a rename cannot cross file systems.
    // mkstemp overwrites the six X's inside m_path, which then holds the real name.
    explicit TempFile(const std::filesystem::path& target) : m_path(target.string() + kTempSuffix) {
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
            // A signal arrived before anything was written, so the same range is tried again. A
            // short write just advances done.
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
        // umask can be read only by setting it, so the old value is put back at once. With a mask
        // of 022 the file gets mode 0644 instead of mkstemp's 0600.
        umask(mask);
        int chmodResult = fchmod(m_fd, 0666 & ~mask);
        // Closed before the rename because close can still report a failed write, and the old
        // target must survive that.
        int closeResult = close(m_fd);
        // Cleared even when close failed, so that the destructor does not close the same number
        // twice.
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
        // mkstemp keeps the length of the template, so cutting that many characters gives back the
        // target's path.
        std::string target = m_path.substr(0, m_path.size() - std::strlen(kTempSuffix));
        throw ForgeError(std::string(what) + " " + target + ": " + std::strerror(errno));
    }

    std::string m_path;
    int m_fd = -1;
    bool m_committed = false;
};

// Whether name is what mkstemp makes of target's name and the suffix's template.
bool IsTemporaryName(const std::string& name, const std::string& target) {
    const std::string stem = target + ".tmp-";
    const size_t randomPart = std::strlen(kTempSuffix) - std::strlen(".tmp-");
    // For the target graphic.vt, graphic.vt.tmp-a1B2c3 matches, while graphic.vt.tmp-a1B2 is too
    // short.
    if (name.size() != stem.size() + randomPart || name.compare(0, stem.size(), stem) != 0) {
        return false;
    }
    for (size_t i = stem.size(); i < name.size(); ++i) {
        // isalnum is undefined for negative values, which a plain char may hold.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c)) {
            return false;
        }
    }
    return true;
}

} // namespace

void WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    TempFile file(path);
    file.Write(bytes);
    file.RenameTo(path);
}

std::vector<std::filesystem::path> RemoveUnfinished(const std::filesystem::path& path) {
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    const std::string target = path.filename().string();
    std::vector<std::filesystem::path> found;
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        return found; // no folder, nothing left in it
    }
    for (; it != std::filesystem::directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        // is_regular_file follows links, so links are ruled out separately. An entry whose type
        // cannot be read is passed over.
        if (IsTemporaryName(it->path().filename().string(), target) && !it->is_symlink(ignored) &&
            it->is_regular_file(ignored)) {
            found.push_back(path.parent_path() / it->path().filename());
        }
    }
    // A failed increment turns the iterator into the end iterator, so the error shows only after
    // the loop.
    if (error) {
        throw ForgeError("cannot read the folder " + folder.string() + ": " + error.message());
    }
    std::sort(found.begin(), found.end());
    for (const auto& temporary : found) {
        // remove also returns false for a file that is already gone; only a set error counts as a
        // failure.
        if (!std::filesystem::remove(temporary, error) && error) {
            throw ForgeError("cannot remove the unfinished " + temporary.string() + ": " + error.message());
        }
    }
    return found;
}

} // namespace forge
