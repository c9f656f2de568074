// Test helpers: a fresh temporary working directory, and a collector of the error log.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/error_log.h"

namespace testing_support {

// Runs each test in a new empty directory under the system's temporary folder; the old working directory
// is restored and the directory removed afterwards.
class WorkDirTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldDir = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "tr-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
        std::filesystem::current_path(m_dir);
    }
    void TearDown() override {
        std::filesystem::current_path(m_oldDir);
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    const std::filesystem::path& Dir() const { return m_dir; }

    static void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }
    static std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_oldDir;
    std::filesystem::path m_dir;
};

// Collects every message given to the error log while it lives (without echoing them).
class LogCapture {
public:
    LogCapture() {
        CErrorLog::SetEcho(false);
        CErrorLog::SetListener([this](const std::string& m) { m_messages.push_back(m); });
    }
    ~LogCapture() {
        CErrorLog::SetListener(nullptr);
        CErrorLog::SetEcho(true);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Messages() const { return m_messages; }
    void Clear() { m_messages.clear(); }

private:
    std::vector<std::string> m_messages;
};

} // namespace testing_support
