// A headless display for drawing tests: an initialised CDirectDraw published as m_lpDraw, and the log.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/direct_draw.h"
#include "platform/error_log.h"
#include "platform/headless/headless_backend.h"
#include "runtime/trig.h"

// SetUp and TearDown mirror each other, because the backend, m_lpDraw and the log listener are
// shared by the whole process.
class DisplayFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetBackend(&backend);
        ASSERT_EQ(draw.Initialize(), 0);
        // The pointer found here goes back in TearDown before draw is terminated, so m_lpDraw does
        // not point at the terminated display.
        m_saved = m_lpDraw;
        m_lpDraw = &draw;
        CErrorLog::SetEcho(false);
        CErrorLog::SetListener([this](const std::string& m) { log.push_back(m); });
    }
    void TearDown() override {
        // The listener captures this fixture, so it is removed before the fixture is destroyed.
        CErrorLog::SetListener(nullptr);
        CErrorLog::SetEcho(true);
        m_lpDraw = m_saved;
        draw.Terminate();
        platform::SetBackend(nullptr);
    }

    CSurface& Back() { return *draw.GetSecondary(); }
    // Matches any part of a message, so a test can name just the words it cares about.
    bool Logged(const std::string& text) const {
        for (const std::string& m : log) {
            if (m.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    platform::HeadlessBackend backend;
    CDirectDraw draw;
    std::vector<std::string> log;

private:
    CDirectDraw* m_saved = nullptr;
};
