// The one error type of the data forge: a message for the person running it.
#pragma once

#include <stdexcept>
#include <string>

namespace forge {

class ForgeError : public std::runtime_error {
public:
    explicit ForgeError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace forge
