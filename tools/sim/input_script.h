// The input script of a headless run: which buttons are held in which frames.
//
// One instruction per line; '#' starts a comment. A line is a frame or an inclusive frame range and the
// buttons held in it:
//     0-59     RIGHT
//     60       A RIGHT
//     120-300  A UP
// Button names: LEFT RIGHT UP DOWN A B C D PAUSE F11 QUIT. Frames count from 0, the first frame of the run.
// Lines may overlap; a frame holds every button that any of its lines names.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

class InputScript {
public:
    struct Span {
        int64_t first = 0;
        int64_t last = 0;
        std::vector<int> keys; // keyboard codes held
    };

    // Parses a script; on a bad line returns false and describes it in `error` ("line 3: ...").
    bool Parse(const std::string& text, std::string& error);
    // Reads a script file; false with a message when it cannot be read or parsed.
    bool Load(const std::string& path, std::string& error);

    // The keyboard codes held in a frame, without repeats.
    std::vector<int> KeysAt(int64_t frame) const;
    // The last frame any line names, or -1 for an empty script.
    int64_t LastFrame() const;

    const std::vector<Span>& Spans() const { return m_spans; }

private:
    std::vector<Span> m_spans;
};

// The keyboard code a button name stands for, or -1 (names are case-insensitive).
int KeyOfButton(const std::string& name);

} // namespace sim
