#include "tour/tour_writer.hpp"

#include "format/decimal_text.hpp"
#include "platform/output_buffer.hpp"
#include "platform/replacement_file.hpp"

#include <cerrno>

namespace brenvik {

Failure writeTourFile(const std::string& fileName, const std::vector<std::int32_t>& order) {
  ReplacementFile file;
  errno = 0;
  // The one refusal that leaves errno alone is a target that is a folder.
  if (!createReplacement(file, fileName)) return systemFailure(fileName, errno != 0 ? errno : EISDIR);
  errno = 0; // from here on, the first failed write or the commit says why
  OutputBuffer out;
  openOutput(out, file.fd);
  for (std::int32_t v : order) {
    putInteger(out, v);
    putChar(out, '\n');
  }
  if (!flushOutput(out) || !commitReplacement(file)) return systemFailure(fileName, errno != 0 ? errno : EIO);
  return std::nullopt;
}

} // namespace brenvik
