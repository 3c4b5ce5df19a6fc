#pragma once
// The one exception type of Kazelo. Its message is UTF-8 and is what the error box shows.
#include <stdexcept>
#include <string>

namespace kazelo {

class KazeloError : public std::runtime_error {
public:
    explicit KazeloError(const std::string& utf8Message) : std::runtime_error(utf8Message) {}
};

}  // namespace kazelo
