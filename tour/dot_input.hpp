#pragma once
// Loads the dots to be toured: a brenvik dot file read by brenvik's own reader, or a TSPLIB instance.

#include "platform/failure.hpp"
#include "tour/geometry.hpp"

#include <string>

namespace brenvik {

// Point i is dot i of the dot file (or node i + 1 of an instance).
Failure loadInstance(const std::string& fileName, Instance& instance);

} // namespace brenvik
