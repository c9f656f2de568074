// Counting what a LogCapture collected.
#pragma once

#include <algorithm>
#include <string>

#include "tests/support/work_dir.h"

namespace testsupport {

// The messages that contain the text.
inline int CountMessages(const testing_support::LogCapture& log, const std::string& text) {
    const auto& m = log.Messages();
    return static_cast<int>(std::count_if(
        m.begin(), m.end(), [&](const std::string& line) { return line.find(text) != line.npos; }));
}

} // namespace testsupport
