#include "driver/run_state.hpp"

namespace brenvik {

bool variableWidth = false;
std::string dotFileName;
std::string tourFileName;
PositionTable positionTable;
OutputBuffer console;

} // namespace brenvik
