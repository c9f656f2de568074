// Collects what the game logs while it lives (and keeps it off standard error).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/error_log.h"

namespace testsupport {

class LogCapture {
public:
    LogCapture() {
        CErrorLog::SetEcho(false);
        CErrorLog::SetListener([this](const std::string& m) { lines.push_back(m); });
    }
    ~LogCapture() {
        CErrorLog::SetListener(nullptr);
        CErrorLog::SetEcho(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines that contain the text.
    int Count(const std::string& text) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(text) != l.npos; }));
    }

    std::vector<std::string> lines;
};

} // namespace testsupport
