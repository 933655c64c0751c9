#include "tour/tour_writer.hpp"

#include "format/decimal_text.hpp"
#include "platform/output_buffer.hpp"
#include "platform/whole_file.hpp"

namespace brenvik {

std::string tourText(const std::vector<std::int32_t>& order) {
  std::string text;
  OutputBuffer out;
  openCapturedOutput(out, text);
  for (std::int32_t v : order) {
    putInteger(out, v);
    putChar(out, '\n');
  }
  flushOutput(out);
  return text;
}

Failure writeTourFile(const std::string& fileName, const std::vector<std::int32_t>& order) {
  return writeWholeFile(fileName, tourText(order));
}

} // namespace brenvik
