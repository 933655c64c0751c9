#include "plot/inputs.hpp"

#include "dots/dot_scanner.hpp"
#include "drawing/tour_reader.hpp"
#include "format/fixed_point.hpp"
#include "platform/atomic_file.hpp"
#include "platform/piece_reader.hpp"

#include <cerrno>
#include <unistd.h>

namespace brenvik {

namespace {

// The shared readers word their messages for brenvik's console; one line is wanted here.
std::string oneLine(std::string_view message) {
  while (!message.empty() && message.front() == ' ') message.remove_prefix(1);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.remove_suffix(1);
  return std::string(message);
}

std::string number(std::int64_t value) {
  char text[32];
  return std::string(text, writeInteger(text, value));
}

} // namespace

std::optional<std::string> readPlotInput(const std::string& dotsFile, const std::string& tourFile,
                                         PlotInput& input) {
  PositionTable table;
  if (!createPositionTable(table)) return "not enough memory for the dots";
  if (Failure failure = readDotFile(dotsFile, table, nullptr)) return oneLine(*failure);
  PieceReader reader;
  if (!openPieceFile(reader, tourFile.c_str())) return "cannot read the tour file " + tourFile;
  TourOrder tour;
  switch (readTourEntries(reader, table.count, tour)) {
  case TourRead::ok:
    break;
  case TourRead::unreadable:
    return "cannot read the tour file " + tourFile;
  case TourRead::lengthMismatch:
    return "the tour " + tourFile + " has " + number(tour.n) + " entries for " + number(table.count) +
           " dots";
  case TourRead::outOfRange:
    return "line " + number(tour.firstBadEntry) + " of the tour " + tourFile + " names no dot";
  }
  input.dotCount = table.count;
  input.stops.clear();
  input.stops.reserve(tour.index.size());
  for (std::int32_t index : tour.index) input.stops.push_back(dotAt(table, index));
  return std::nullopt;
}

char* writeDecimal3(char* out, double value) {
  return writeFixed3(out, value);
}

char* writeWholeNumber(char* out, std::int64_t value) {
  return writeInteger(out, value);
}

std::optional<std::string> writeDocumentFile(const std::string& fileName, std::string_view text) {
  ReplacementFile file;
  if (!createReplacement(file, fileName)) return "cannot create " + fileName;
  while (!text.empty()) {
    ssize_t written = ::write(file.fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return "cannot write " + fileName;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  if (!commitReplacement(file)) return "cannot write " + fileName;
  return std::nullopt;
}

} // namespace brenvik
