#include "platform/process_end.hpp"

#include <cstdlib>

namespace brenvik {

void endProcess(int status) {
  std::exit(status);
}

} // namespace brenvik
