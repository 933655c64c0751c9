#include "platform/whole_file.hpp"

#include "platform/output_buffer.hpp"
#include "platform/piece_reader.hpp"
#include "platform/replacement_file.hpp"

namespace brenvik {

Failure readWholeFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  PieceReader file;
  if (!openPieceFile(file, path.c_str()) || !readRest(file, bytes)) return systemFailure(path, file.error);
  return std::nullopt;
}

Failure writeWholeFile(const std::string& path, std::string_view bytes) {
  ReplacementFile file;
  if (!createReplacement(file, path)) return systemFailure(path, file.error);
  if (int error = writeAll(file.fd, bytes)) return systemFailure(path, error);
  if (!commitReplacement(file)) return systemFailure(path, file.error);
  return std::nullopt;
}

} // namespace brenvik
