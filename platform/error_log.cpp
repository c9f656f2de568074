/*
 * Sends each message to standard error, unless the echo is off, and then to a single listener,
 * after keeping it as the last message. OutF formats its text and goes through Out.
 */
#include "platform/error_log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

std::string CErrorLog::m_strLastError;

namespace {
CErrorLog::Listener gListener;
bool gEcho = true;
} // namespace

void CErrorLog::Out(const std::string& message) {
    m_strLastError = message;
    if (gEcho) {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
    if (gListener) {
        gListener(message);
    }
}

void CErrorLog::OutF(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring the length uses up an argument list, so it runs on a copy and leaves args for the
    // real formatting.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (n > 0) {
        std::vector<char> buffer(static_cast<size_t>(n) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<size_t>(n));
    }
    va_end(args);
    Out(text);
}

void CErrorLog::SetListener(Listener listener) {
    gListener = std::move(listener);
}

void CErrorLog::SetEcho(bool echo) {
    gEcho = echo;
}

bool CErrorLog::Echo() {
    return gEcho;
}
