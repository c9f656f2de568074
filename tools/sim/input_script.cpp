/*
 * Turns the text of an input script into spans of frames with their keyboard codes, and answers
 * which keys are held in a frame. Load reads a file and hands its text to Parse, which replaces
 * the spans of an earlier script; KeysAt and LastFrame then only read them. The spans stay in the
 * order of their lines and may overlap, so both queries go through the whole list.
 */
#include "tools/sim/input_script.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

#include "runtime/dik.h"

namespace sim {

namespace {

struct ButtonName {
    const char* name;
    int key;
};

// The first keyboard key of each pad button.
constexpr ButtonName kButtons[] = {
    {"LEFT", DIK_LEFT},    {"RIGHT", DIK_RIGHT}, {"UP", DIK_UP},     {"DOWN", DIK_DOWN},
    {"A", DIK_Z},          {"B", DIK_X},         {"C", DIK_C},       {"D", DIK_V},
    {"PAUSE", DIK_ESCAPE}, {"F11", DIK_F11},     {"QUIT", DIK_HOME},
};

// The whole text must be a number: from_chars takes no leading space or plus sign, the test of ptr
// catches leftovers as in "12x", and the last test refuses negatives.
bool ParseFrame(const std::string& text, int64_t& value) {
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && value >= 0;
}

} // namespace

int KeyOfButton(const std::string& name) {
    std::string upper(name);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    for (const ButtonName& b : kButtons) {
        if (upper == b.name) {
            return b.key;
        }
    }
    return -1;
}

bool InputScript::Parse(const std::string& text, std::string& error) {
    m_spans.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so messages give the line's place in
        // the text.
        ++number;
        if (const size_t hash = line.find('#'); hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream words(line);
        std::string range;
        if (!(words >> range)) {
            continue;
        }
        Span span;
        const size_t dash = range.find('-');
        // A single frame becomes a range of one: the comma operator copies first into last once it
        // has parsed, so 60 gives 60 to 60. A leading dash leaves an empty first half, which
        // ParseFrame refuses.
        const bool ok = dash == std::string::npos
                            ? ParseFrame(range, span.first) && (span.last = span.first, true)
                            : ParseFrame(range.substr(0, dash), span.first) &&
                                  ParseFrame(range.substr(dash + 1), span.last);
        if (!ok || span.last < span.first) {
            error = "line " + std::to_string(number) + ": \"" + range + "\" is not a frame or a frame range";
            return false;
        }
        std::string button;
        while (words >> button) {
            const int key = KeyOfButton(button);
            if (key < 0) {
                error = "line " + std::to_string(number) + ": unknown button \"" + button + "\"";
                return false;
            }
            span.keys.push_back(key);
        }
        m_spans.push_back(std::move(span));
    }
    return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the input script " + path;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!Parse(text.str(), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::vector<int> InputScript::KeysAt(int64_t frame) const {
    std::vector<int> keys;
    for (const Span& span : m_spans) {
        if (frame < span.first || frame > span.last) {
            continue;
        }
        for (int key : span.keys) {
            // With the lines "60 A" and "50-70 A RIGHT", frame 60 yields the code of A once, then
            // that of RIGHT.
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
                keys.push_back(key);
            }
        }
    }
    return keys;
}

int64_t InputScript::LastFrame() const {
    // Parsed frames are never negative, so -1 cannot be confused with a script that ends at frame
    // 0.
    int64_t last = -1;
    for (const Span& span : m_spans) {
        last = std::max(last, span.last);
    }
    return last;
}

} // namespace sim
