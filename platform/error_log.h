// The error logger: every fault the game reports goes here; the last message is kept for error boxes.
#pragma once

#include <functional>
#include <string>

class CErrorLog {
public:
    // Logs one message (UTF-8). It is written to standard error and kept as the last message.
    static void Out(const std::string& message);
    // printf-style form; formatting never depends on the locale for the conversions the game uses.
    static void OutF(const char* format, ...) __attribute__((format(printf, 1, 2)));

    // The copy of the last text given to Out.
    static std::string m_strLastError;

    // A listener that sees every message (tests and tools/sim collect the log through it).
    using Listener = std::function<void(const std::string&)>;
    static void SetListener(Listener listener);
    // Whether messages are echoed to standard error (on by default).
    static void SetEcho(bool echo);
    static bool Echo();
};
