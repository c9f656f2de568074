#include "platform/replace_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Six letters or digits, drawn anew for every name tried.
std::string TemporarySuffix() {
    static constexpr char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    std::random_device source;
    std::uniform_int_distribution<size_t> pick(0, sizeof kChars - 2);
    std::string suffix(TEMPORARY_FILE_SUFFIX, '0');
    for (char& c : suffix) {
        c = kChars[pick(source)];
    }
    return suffix;
}

// Names tried before giving up when each one is taken already.
constexpr int kNameTries = 100;

// Renames from to to unless to exists; on failure errno tells why (EEXIST: the name is taken).
bool RenameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return false;
    }
    // A file system without that rename: a second name first, which fails when it is taken, then the old
    // name goes (should that fail, the file keeps both names and nothing is lost).
    if (::link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    ::unlink(from.c_str());
    return true;
}

// A temporary file that is removed again unless it was committed by renaming it into place. It is made as
// any new file is (mode 0666 less the umask, and a folder's default permissions), never over an existing one.
class TempFile {
public:
    explicit TempFile(const std::string& target) {
        for (int attempt = 0; attempt < kNameTries && m_fd < 0; ++attempt) {
            std::string name = target;
            name.append(TEMPORARY_FILE_MARK).append(TemporarySuffix());
            m_fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_fd >= 0) {
                m_path = std::move(name);
            } else if (errno != EEXIST) {
                break;
            }
        }
    }
    ~TempFile() {
        const int error = errno;
        Close();
        if (!m_path.empty()) {
            ::unlink(m_path.c_str());
        }
        errno = error; // the reason of a failure, not of the clean-up
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool IsOpen() const { return m_fd >= 0; }

    // Gives the file the permission bits of the one it replaces. A mode that cannot be given leaves the new
    // file's own: the save is worth more than the mode.
    void TakeMode(mode_t mode) { ::fchmod(m_fd, mode & 07777); }

    // Writes everything and flushes it to the disk.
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

    // Renames the file to target unless a file has that name already (errno EEXIST).
    bool RenameToNew(const std::string& target) {
        if (!RenameWithoutReplacing(m_path, target)) {
            return false;
        }
        m_path.clear();
        return true;
    }

private:
    int m_fd = -1;
    std::string m_path;
};

// Flushes a folder's entries, so that a rename in it survives a power cut. The file is in place either way,
// so a folder that cannot be flushed changes nothing of the result.
void SyncFolderOf(const std::string& path) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The file that a save of path writes: path itself, or for a symbolic link the file it leads to (through
// any chain of links). False, with errno set, for a link that leads nowhere.
bool SavedFile(const std::string& path, std::string& file) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        file = path;
        return true;
    }
    std::error_code ec;
    const std::filesystem::path target = std::filesystem::canonical(path, ec);
    if (ec) {
        errno = ec.value();
        return false;
    }
    file = target.string();
    return true;
}

// Links followed before a chain is taken for a loop, as the system does.
constexpr int kMostLinks = 40;

// Where a save through the symbolic link at path puts its file, in full: the end of its chain of links, each
// link's target read from that link's own folder, also where the chain leads nowhere.
std::filesystem::path LinkedPlace(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path file = fs::absolute(path, ec);
    for (int links = 0; !ec && links < kMostLinks && fs::is_symlink(file, ec); ++links) {
        const fs::path target = fs::read_symlink(file, ec);
        if (!ec) {
            file = target.is_absolute() ? target : file.parent_path() / target;
        }
    }
    std::error_code resolve;
    const fs::path resolved = fs::weakly_canonical(file, resolve);
    return resolve ? file.lexically_normal() : resolved;
}

} // namespace

ReplaceResult ReplaceFile(const std::string& path, const void* data, size_t size) {
    std::string file;
    if (!SavedFile(path, file)) {
        return ReplaceResult::CannotCreate;
    }
    if (!MayReplace(file)) {
        return ReplaceResult::CannotCreate;
    }
    struct stat old {};
    const bool replacing = ::stat(file.c_str(), &old) == 0;
    TempFile temp(file);
    if (!temp.IsOpen()) {
        return ReplaceResult::CannotCreate;
    }
    if (replacing) {
        temp.TakeMode(old.st_mode);
    }
    if (!temp.WriteAll(data, size) || !temp.Close() || !temp.RenameTo(file)) {
        return ReplaceResult::WriteFailed;
    }
    SyncFolderOf(file);
    return ReplaceResult::Written;
}

ReplaceResult WriteNewFile(const std::function<std::string(int)>& nameFor, int tries, const void* data,
                           size_t size, std::string* written) {
    const std::string first = nameFor(0);
    TempFile temp(first);
    if (!temp.IsOpen()) {
        return ReplaceResult::CannotCreate;
    }
    if (!temp.WriteAll(data, size) || !temp.Close()) {
        return ReplaceResult::WriteFailed;
    }
    errno = EEXIST;
    for (int n = 0; n < tries; ++n) {
        const std::string name = n == 0 ? first : nameFor(n);
        if (temp.RenameToNew(name)) {
            SyncFolderOf(name);
            if (written) {
                *written = name;
            }
            return ReplaceResult::Written;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return ReplaceResult::WriteFailed;
}

bool MayReplace(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return errno == ENOENT;
    }
    // A folder is not replaced either way; its save fails with a reason of its own.
    return S_ISDIR(info.st_mode) || ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

std::string SaveFailure(const std::string& path, int error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file = fs::is_symlink(path, ec) ? LinkedPlace(path) : fs::absolute(path, ec);
    const fs::path folder = ec ? fs::path(path).parent_path() : file.parent_path();
    std::string line = path;
    line.append(" cannot be saved in ").append(folder.empty() ? "." : folder.string());
    line.append(": ").append(std::strerror(error));
    return line;
}

std::string SetAside(const std::string& path, const std::string& mark) {
    for (int n = 0; n < std::numeric_limits<int>::max(); ++n) {
        const std::string name = n == 0 ? path + mark : path + mark + "-" + std::to_string(n);
        if (RenameWithoutReplacing(path, name)) {
            return name;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return {};
}

bool IsTemporaryFileName(const std::string& name) {
    const std::string mark = TEMPORARY_FILE_MARK;
    if (name.size() <= mark.size() + TEMPORARY_FILE_SUFFIX) {
        return false; // a save's temporary file always has a name in front
    }
    const size_t suffix = name.size() - TEMPORARY_FILE_SUFFIX;
    if (name.compare(suffix - mark.size(), mark.size(), mark) != 0) {
        return false;
    }
    for (size_t i = suffix; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
            return false;
        }
    }
    return true;
}

int RemoveStaleTemporaryFiles(const std::string& folder, const std::function<bool(std::string_view)>& isSaved,
                              const std::function<void(const std::string&)>& onRemoved) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    std::vector<fs::path> stale;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code statError;
        const std::string name = it->path().filename().string();
        if (!IsTemporaryFileName(name)) {
            continue;
        }
        const std::string_view saved(name.data(), name.size() - std::string_view(TEMPORARY_FILE_MARK).size() -
                                                      TEMPORARY_FILE_SUFFIX);
        if (isSaved(saved) && it->is_regular_file(statError) && !it->is_symlink(statError)) {
            stale.push_back(it->path());
        }
    }
    int removed = 0;
    for (const fs::path& p : stale) {
        std::error_code removeError;
        if (fs::remove(p, removeError)) {
            ++removed;
            if (onRemoved) {
                onRemoved(p.string());
            }
        }
    }
    return removed;
}

} // namespace platform
