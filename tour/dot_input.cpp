#include "tour/dot_input.hpp"

#include "dots/dot_scanner.hpp"
#include "dots/position_table.hpp"
#include "tour/text_file.hpp"
#include "tour/tsplib_reader.hpp"

#include <cstddef>

namespace brenvik {

Failure loadInstance(const std::string& fileName, Instance& instance) {
  std::string text;
  // A file that cannot be read is left to the dot reader, which words the failure as brenvik does.
  if (readTextFile(fileName, text) && looksLikeTsplib(text)) return parseTsplib(text, fileName, instance);
  text.clear();
  text.shrink_to_fit();

  PositionTable table;
  if (!createPositionTable(table)) return std::string("not enough memory for the dots");
  if (Failure failure = readDotFile(fileName, table, nullptr)) return failure;
  instance.metric = Metric::euclidean;
  instance.points.resize(static_cast<std::size_t>(table.count));
  for (std::size_t i = 0; i < instance.points.size(); ++i)
    instance.points[i] = Point{table.storage[i].x, table.storage[i].y};
  return std::nullopt;
}

} // namespace brenvik
