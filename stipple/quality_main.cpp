// brenvik-stipple-quality: measures how well a dot file renders an image (see stipple/quality.hpp) and
// prints the figures on one line, for the benchmark script.
//   usage: brenvik-stipple-quality [--gamma G] IMAGE DOTS.svg
//          brenvik-stipple-quality --drawing SIGMA IMAGE RENDERED.png   (see compareDrawing)

#include "format/whole_text.hpp"
#include "stipple/image_reader.hpp"
#include "stipple/quality.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

using namespace brenvik;

// The number after `name="` in `text` from `from` on; negative when there is none.
double attribute(std::string_view text, std::string_view name, std::size_t& from) {
  const std::size_t at = text.find(name, from);
  if (at == std::string_view::npos) return -1;
  std::size_t begin = at + name.size();
  std::size_t end = text.find('"', begin);
  from = end;
  double value = -1;
  if (end == std::string_view::npos || !parseWholeText(text.substr(begin, end - begin), value)) return -1;
  return value;
}

} // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string_view(argv[1]) == "--drawing") {
    double sigma = 0;
    GreyImage photograph, drawing;
    if (!parseWholeText(argv[2], sigma) || readImageFile(argv[3], MOST_PIXELS, photograph) ||
        readImageFile(argv[4], MOST_PIXELS, drawing)) {
      std::fputs("cannot read the sigma or the images\n", stderr);
      return 1;
    }
    const DrawingTone tone = compareDrawing(photograph, drawing, sigma);
    std::printf("drawing_correlation %.4f drawing_error %.4f\n", tone.correlation, tone.error);
    return 0;
  }
  ToneOptions tone;
  int first = 1;
  if (argc == 5 && std::string_view(argv[1]) == "--gamma") {
    parseWholeText(argv[2], tone.gamma);
    first = 3;
  }
  if (argc - first != 2) {
    std::fputs("usage: brenvik-stipple-quality [--gamma G] IMAGE DOTS.svg\n", stderr);
    return 2;
  }
  GreyImage image;
  if (Failure failure = readImageFile(argv[first], MOST_PIXELS, image)) {
    std::fprintf(stderr, "%s: %s\n", argv[first], failure->c_str());
    return 1;
  }
  std::ifstream in(argv[first + 1], std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  const std::string text = bytes.str();
  std::size_t from = 0;
  const double width = attribute(text, " width=\"", from);
  if (width <= 0) {
    std::fputs("no width in the dot file\n", stderr);
    return 1;
  }
  const double scale = image.width / width;
  std::vector<Position> dots;
  for (;;) {
    const double x = attribute(text, "cx=\"", from);
    if (x < 0) break;
    const double y = attribute(text, "cy=\"", from);
    dots.push_back({x * scale, y * scale, 0});
  }
  const Quality q = measureQuality(image, tone, dots);
  std::printf("dots %zu tone %.4f nn_mean %.4f nn_cv %.4f nn_q001 %.4f deciles", dots.size(), q.toneError,
              q.spacingMean, q.spacingVariation, q.spacingLowest);
  for (double ratio : q.decileRatio) std::printf(" %.4f", ratio);
  std::printf("\n");
  return 0;
}
