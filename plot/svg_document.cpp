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

std::string strokeStyle(double pen, const Rgb& colour) {
  return "fill=\"none\" stroke=\"" + paintText(colour) + "\" stroke-width=\"" + shortNumber(pen) +
         "\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
}

// The group that holds what one pen draws: a layer of its own among several pens, else plain.
void openPen(DocumentText& out, std::span<const PenDots> pens, std::size_t pen, const std::string& style) {
  if (pens.size() < 2) {
    out += "<g " + style + ">\n";
    return;
  }
  const std::string number = std::to_string(pen + 1);
  out += "<g inkscape:groupmode=\"layer\" id=\"pen" + number + "\" inkscape:label=\"" + number + " " +
         pens[pen].name + "\" " + style + ">\n";
}

// Without pens, one black pen.
const PenDots BLACK_PEN{};

void writeStrokes(DocumentText& out, const std::vector<Stroke>& strokes, DocumentFacts& facts) {
  PathWriter path{out, facts, " <path d=\""};
  for (const Stroke& stroke : strokes) {
    if (path.full()) path.end(); // between strokes rather than inside one
    writePolyline(path, stroke.points, stroke.closed);
  }
  path.end();
}

// Room for the whole document at once: growing it step by step copies it over and over.
std::size_t roughSize(const std::vector<Stroke>& strokes) {
  std::size_t points = 0;
  for (const Stroke& s : strokes) points += s.points.size();
  return 16 * points + 64 * strokes.size() + 4096;
}

} // namespace

DocumentText strokeDocument(const PageLayout& layout, double pen, const std::vector<Layer>& layers,
                            bool asLayers, DocumentFacts& facts, std::span<const PenDots> pens) {
  if (pens.empty()) pens = std::span(&BLACK_PEN, 1);
  DocumentText out;
  std::size_t room = 0;
  for (const Layer& layer : layers) room += roughSize(layer.strokes);
  out.reserve(room);
  writeHeader(out, layout, asLayers || pens.size() > 1);
  const std::string unit(unitName(layout.unit));
  for (std::size_t p = 0; p < pens.size(); ++p) {
    const std::string style = strokeStyle(pen, pens[p].colour);
    // A lone pen's parts, as layers, carry the style themselves; several pens' layers hold theirs.
    const bool penGroup = pens.size() > 1 || !asLayers;
    if (penGroup) openPen(out, pens, p, style);
    for (const Layer& layer : layers) {
      if (layer.pen != p) continue;
      if (!asLayers) {
        writeStrokes(out, layer.strokes, facts);
        continue;
      }
      const std::string number = std::to_string(layer.number);
      out += "<g inkscape:groupmode=\"layer\" id=\"layer" + number + "\" inkscape:label=\"" + number + " (" +
             shortNumber(layer.length) + " " + unit + ")\"" + (penGroup ? "" : " " + style) + ">\n";
      writeStrokes(out, layer.strokes, facts);
      out += "</g>\n";
    }
    if (penGroup) out += "</g>\n";
  }
  out += "</svg>\n";
  return out;
}

DocumentText fillDocument(const PageLayout& layout, std::span<const PenDots> pens,
                          const std::vector<std::vector<std::vector<Stroke>>>& shapes, DocumentFacts& facts) {
  DocumentText out;
  std::size_t room = 0;
  for (const std::vector<std::vector<Stroke>>& penShapes : shapes)
    for (const std::vector<Stroke>& rings : penShapes) room += roughSize(rings);
  out.reserve(room);
  writeHeader(out, layout, pens.size() > 1);
  for (std::size_t p = 0; p < pens.size(); ++p) {
    openPen(out, pens, p, "fill=\"" + paintText(pens[p].colour) + "\" stroke=\"none\"");
    for (const std::vector<Stroke>& rings : shapes[p]) {
      PathWriter path{out, facts, " <path d=\"", false};
      for (const Stroke& ring : rings) writePolyline(path, ring.points, true);
      path.end();
    }
    out += "</g>\n";
  }
  out += "</svg>\n";
  return out;
}

} // namespace brenvik::plot
