#include "plot/svg_document.hpp"

#include "format/short_number.hpp"

#include <cmath>
#include <cstdint>

namespace brenvik::plot {

namespace {

// Path data written piece by piece into the document, closed off and restarted as a new path element
// when it grows too long.
struct PathWriter {
  DocumentText& out;
  DocumentFacts& facts;
  std::string_view opening;
  bool mayCut = true; // strokes may go on in a new path; a filled ring must stay whole
  std::size_t dataStart = 0;
  bool open = false;
  char last = ' '; // the last byte of the data, to choose the separator before a number

  void begin() {
    out += opening;
    dataStart = out.size();
    open = true;
    last = '"';
  }
  void end() {
    if (!open) return;
    const std::size_t length = out.size() - dataStart;
    if (length > facts.longestPathData) facts.longestPathData = length;
    out += "\"/>\n";
    ++facts.paths;
    open = false;
    if (out.size() - facts.lastPause > READER_PAUSE_EVERY) {
      out.append(READER_PAUSE_BLANKS, ' ');
      out += '\n';
      facts.lastPause = out.size();
    }
  }
  bool full() const { return mayCut && open && out.size() - dataStart > PATH_DATA_LIMIT; }

  void command(char letter) {
    if (!open) begin();
    out += letter;
    last = letter;
  }
  void number(std::int64_t value) {
    char text[SHORT_NUMBER_ROOM];
    char* end = writeThousandths(text, value, true);
    const bool letterBefore = last >= 'A' && last <= 'z';
    if (!letterBefore && text[0] != '-') out += ' ';
    out.append(text, end);
    last = end[-1];
  }
};

struct Point64 {
  std::int64_t x;
  std::int64_t y;
};

Point64 rounded(const PagePoint& p) {
  return {thousandths(p.x), thousandths(p.y)};
}

// One polyline: an absolute move to its start and relative lines on. When the data grows too long the
// path is ended and a new one goes on from the same point; a closed ring cut that way is closed by a
// line instead of "z".
void writePolyline(PathWriter& path, const LargeVector<PagePoint>& points, bool closed) {
  if (points.empty()) return;
  Point64 at = rounded(points[0]);
  const Point64 first = at;
  auto moveTo = [&](Point64 p) {
    path.command('M');
    path.number(p.x);
    path.number(p.y);
  };
  moveTo(at);
  bool cut = false;
  bool inLine = false;
  auto lineTo = [&](Point64 p) {
    if (p.x == at.x && p.y == at.y) return;
    if (path.full()) {
      path.end();
      moveTo(at);
      cut = true;
      inLine = false;
    }
    if (!inLine) path.command('l');
    inLine = true;
    path.number(p.x - at.x);
    path.number(p.y - at.y);
    at = p;
  };
  for (std::size_t i = 1; i < points.size(); ++i) lineTo(rounded(points[i]));
  if (!closed) return;
  if (cut) {
    lineTo(first);
  } else {
    path.command('z');
  }
}

void writeHeader(DocumentText& out, const PageLayout& layout, bool withLayers) {
  const std::string unit(unitName(layout.unit));
  const std::string width = shortNumber(layout.width);
  const std::string height = shortNumber(layout.height);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\"";
  if (withLayers) out += " xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\"";
  out += " version=\"1.1\" width=\"" + width + unit + "\" height=\"" + height + unit + "\" viewBox=\"0 0 " +
         width + " " + height + "\">\n";
}

std::string strokeStyle(double pen) {
  return "fill=\"none\" stroke=\"black\" stroke-width=\"" + shortNumber(pen) +
         "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
}

void writeStrokes(DocumentText& out, const std::vector<Stroke>& strokes, DocumentFacts& facts) {
  PathWriter path{out, facts, " <path d=\""};
  for (const Stroke& stroke : strokes) {
    if (path.full()) path.end(); // between strokes rather than inside one
    writePolyline(path, stroke.points, stroke.closed);
  }
  path.end();
}

// Room for the whole document at once: growing it step by step copies it over and over.
std::size_t roughSize(std::span<const Stroke> strokes) {
  std::size_t points = 0;
  for (const Stroke& s : strokes) points += s.points.size();
  return 16 * points + 64 * strokes.size() + 4096;
}

} // namespace

DocumentText strokeDocument(const PageLayout& layout, double pen, const std::vector<Layer>& layers,
                            bool asLayers, DocumentFacts& facts) {
  DocumentText out;
  std::size_t room = 0;
  for (const Layer& layer : layers) room += roughSize(layer.strokes);
  out.reserve(room);
  writeHeader(out, layout, asLayers);
  if (!asLayers) {
    out += "<g " + strokeStyle(pen) + ">\n";
    for (const Layer& layer : layers) writeStrokes(out, layer.strokes, facts);
    out += "</g>\n";
  }
  for (std::size_t i = 0; asLayers && i < layers.size(); ++i) {
    const std::string number = std::to_string(layers[i].number);
    out += "<g inkscape:groupmode=\"layer\" id=\"layer" + number + "\" inkscape:label=\"" + number + " (" +
           shortNumber(layers[i].length) + " " + std::string(unitName(layout.unit)) + ")\" " +
           strokeStyle(pen) + ">\n";
    writeStrokes(out, layers[i].strokes, facts);
    out += "</g>\n";
  }
  out += "</svg>\n";
  return out;
}

DocumentText fillDocument(const PageLayout& layout, const std::vector<std::span<const Stroke>>& shapes,
                          DocumentFacts& facts) {
  DocumentText out;
  std::size_t room = 0;
  for (const std::span<const Stroke> rings : shapes) room += roughSize(rings);
  out.reserve(room);
  writeHeader(out, layout, false);
  out += "<g fill=\"black\" stroke=\"none\">\n";
  for (const std::span<const Stroke> rings : shapes) {
    PathWriter path{out, facts, " <path d=\"", false};
    for (const Stroke& ring : rings) writePolyline(path, ring.points, true);
    path.end();
  }
  out += "</g>\n</svg>\n";
  return out;
}

} // namespace brenvik::plot
