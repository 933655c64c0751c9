#include "plot/hpgl_document.hpp"

#include "format/decimal_text.hpp"
#include "plot/machine_moves.hpp"

#include <cmath>

namespace brenvik::plot {

namespace {

// A PD instruction ends after this many points, so that its line stays below 100 bytes.
constexpr int POINTS_A_LINE = 8;

struct HpglWriter {
  DocumentText& out;
  MachinePoint at;    // in plotter units
  int inLine = 0;     // points in the open PD instruction
  bool drawn = false; // the pen went down at the start of the stroke

  static MachinePoint units(const MachinePoint& p) {
    // Thousandths of a millimetre to fortieths: 25 to one.
    return {std::llround(static_cast<double>(p.x) / 25), std::llround(static_cast<double>(p.y) / 25)};
  }
  void point(const char* code, const MachinePoint& p) {
    char text[48];
    char* end = text;
    if (inLine == 0) {
      *end++ = code[0];
      *end++ = code[1];
    } else {
      *end++ = ',';
    }
    end = writeInteger(end, p.x);
    *end++ = ',';
    end = writeInteger(end, p.y);
    out.append(text, end);
  }
  void endInstruction() {
    out += ";\n";
    inLine = 0;
  }

  void travel(const MachinePoint& p) {
    at = units(p);
    point("PU", at);
    endInstruction();
  }
  void penDown() { drawn = false; }
  void draw(const MachinePoint& p) {
    const MachinePoint next = units(p);
    if (next == at) return;
    if (inLine == POINTS_A_LINE) endInstruction();
    point("PD", next);
    ++inLine;
    at = next;
    drawn = true;
  }
  void penUp() {
    // A stroke that moves less than a plotter unit is a dot: the pen down where it is.
    if (!drawn) out += "PD";
    endInstruction();
  }
};

} // namespace

DocumentText hpglDocument(const PageLayout& layout, std::span<const Layer> parts) {
  DocumentText out;
  std::size_t points = 0;
  std::size_t strokes = 0;
  for (const Layer& part : parts) {
    strokes += part.strokes.size();
    for (const Stroke& s : part.strokes) points += s.points.size() + 1;
  }
  out.reserve(11 * points + 16 * strokes + 64 + 16 * parts.size());
  out += "IN;\n";
  HpglWriter writer{out, {}};
  const MachineFrame frame = machineFrame(layout);
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i == 0 || parts[i].pen != parts[i - 1].pen)
      out += (i > 0 ? "PU;\nSP" : "SP") + std::to_string(parts[i].pen + 1) + ";\n";
    walkStrokes(frame, parts[i].strokes, writer);
  }
  out += "PU;\nSP0;\n";
  return out;
}

} // namespace brenvik::plot
