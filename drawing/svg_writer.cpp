#include "drawing/svg_writer.hpp"

#include "format/decimal_text.hpp"

#include <cstring>

namespace brenvik {

void writeDocumentHeader(OutputBuffer& out, std::int32_t width, std::int32_t height) {
  putText(out, "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!-- generated at ");
  putText(out, GENERATOR_SITE);
  putText(out,
          "  -->\n<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
          "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
          "<svg version=\"1.1\" preserveAspectRatio=\"xMinYMin meet\" xmlns=\"http://www.w3.org/2000/svg\" "
          "xmlns:xlink=\"http://www.w3.org/1999/xlink\" x=\"0px\" y=\"0px\" width=\"");
  putInteger(out, width);
  putText(out, "px\" height=\"");
  putInteger(out, height);
  putText(out, "px\" viewBox=\"0 0 ");
  putInteger(out, width);
  putChar(out, ' ');
  putInteger(out, height);
  putText(out, "\">\n");
}

void writeDocumentFooter(OutputBuffer& out) {
  putText(out, "</svg>\n");
}
void writeGroupStart(OutputBuffer& out) {
  putText(out, " <g fill=\"black\" stroke=\"none\">\n");
}
void writeGroupEnd(OutputBuffer& out) {
  putText(out, " </g>\n");
}

void writeConstantPath(OutputBuffer& out, const TourOrder& tour, const PositionTable& table) {
  putText(out, " <path d=\"");
  const std::size_t n = tour.index.size();
  for (std::size_t i = 0; i < n; ++i) {
    prefetchDot(tour, table, i);
    const Position& e = dotAt(table, tour.index[i]);
    char* p = reserveOutput(out, 2 * FIXED3_MAX_CHARS + 8);
    *p++ = i == 0 ? 'M' : 'L';
    p = writeFixed3(p, e.x);
    *p++ = ' ';
    p = writeFixed3(p, e.y);
    *p++ = ' ';
    if (i % 40 == 0 && i != 0 && i != n - 1) *p++ = '\n';
    advanceOutput(out, p);
  }
  putText(out, "Z\" stroke-width=\"0.25\" stroke=\"black\" fill=\"none\" />\n");
}

} // namespace brenvik
