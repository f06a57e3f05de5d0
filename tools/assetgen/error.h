#pragma once
// The one error type of the generator: its message names what is wrong in the description.
#include <stdexcept>

namespace assetgen {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace assetgen
