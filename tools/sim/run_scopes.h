// Scopes a headless run of the game holds for its life: the working directory it entered, the log routed
// into a list, and the current backend.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/backend.h"
#include "platform/error_log.h"

namespace sim {

// Enters a folder for the life of the object.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& dir, std::error_code& ec)
        : m_previous(std::filesystem::current_path(ec)) {
        if (!ec) {
            std::filesystem::current_path(dir, ec);
            m_entered = !ec;
        }
    }
    ~WorkingDirectory() {
        if (m_entered) {
            std::error_code ignored;
            std::filesystem::current_path(m_previous, ignored);
        }
    }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path m_previous;
    bool m_entered = false;
};

// Routes the game's log into a list for the life of the object; the echo is as it was afterwards.
class LogCollector {
public:
    explicit LogCollector(std::vector<std::string>& log) : m_echo(CErrorLog::Echo()) {
        CErrorLog::SetEcho(false);
        CErrorLog::SetListener([&log](const std::string& message) { log.push_back(message); });
    }
    ~LogCollector() {
        CErrorLog::SetListener(nullptr);
        CErrorLog::SetEcho(m_echo);
    }
    LogCollector(const LogCollector&) = delete;
    LogCollector& operator=(const LogCollector&) = delete;

private:
    bool m_echo;
};

// Makes a backend current for the life of the object; the one before is current again afterwards.
class BackendScope {
public:
    explicit BackendScope(platform::Backend* backend) : m_previous(platform::GetBackend()) {
        platform::SetBackend(backend);
    }
    ~BackendScope() { platform::SetBackend(m_previous); }
    BackendScope(const BackendScope&) = delete;
    BackendScope& operator=(const BackendScope&) = delete;

private:
    platform::Backend* m_previous;
};

} // namespace sim
