#include "tour/tour_writer.hpp"

#include "format/fixed_point.hpp"
#include "platform/output_buffer.hpp"
#include "platform/replacement_file.hpp"

namespace brenvik {

Failure writeTourFile(const std::string& fileName, const std::vector<std::int32_t>& order) {
  ReplacementFile file;
  if (!createReplacement(file, fileName)) return "cannot create the tour file " + fileName;
  OutputBuffer out;
  openOutput(out, file.fd);
  for (std::int32_t v : order) {
    putInteger(out, v);
    putChar(out, '\n');
  }
  if (!flushOutput(out) || !commitReplacement(file)) return "cannot write the tour file " + fileName;
  return std::nullopt;
}

} // namespace brenvik
