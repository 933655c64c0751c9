// brenvik-colour-fidelity: how a drawing in colour renders its photograph, on one line for
// bench/colour_bench.sh. Each pen's layer is a rendering of its drawing, black on white (as rsvg-convert
// draws brenvik's output), whose darkness is the share of the paper the pen covers; the layers
// overprint in the pens' colours, multiplying in linear light.

#include "bench/quality_measures.hpp"
#include "format/whole_text.hpp"
#include "math/colour_space.hpp"
#include "platform/program_frame.hpp"
#include "stipple/image_reader.hpp"
#include "stipple/pen_set.hpp"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace brenvik;
using namespace brenvik::stipple;

const Program FIDELITY_PROGRAM{
    "brenvik-colour-fidelity", "SIGMA PHOTO LAYER.png #rrggbb [LAYER.png #rrggbb]...",
    "Overprints the layers, each a rendering of one pen's drawing (black on white) inked in the pen's\n"
    "colour, and prints one line: the mean CIE76 colour difference from PHOTO, both blurred by SIGMA\n"
    "pixels in linear light (de), and its mean parts in lightness L* and in colour a*, b*; then the\n"
    "drawing's tone against the photograph's, both blurred by twice SIGMA: their correlation and error\n"
    "(as brenvik-stipple-quality --drawing measures them).\n"
    "\n"
    "options:\n"
    "  --help     the usage, what the program does and its options\n"
    "  --version  the program's name and version\n"};

struct Layer {
  std::string path;
  Pen pen;
};

Failure measure(double sigma, const std::string& photoPath, const std::vector<Layer>& layers) {
  GreyImage photoGrey;
  ColourImage photo;
  if (Failure failure = readImageFile(photoPath, MOST_PIXELS, photoGrey, &photo)) return failure;
  const std::size_t pixels = photoGrey.lightness.size();
  std::vector<double> linear(3 * pixels, 1.0);
  for (const Layer& layer : layers) {
    GreyImage rendering;
    if (Failure failure = readImageFile(layer.path, MOST_PIXELS, rendering)) return failure;
    if (rendering.width != photo.width || rendering.height != photo.height)
      return fileFailure(layer.path, "not the size of " + photoPath);
    for (std::size_t c = 0; c < 3; ++c) {
      const double absorbed = 1 - linearLight(layer.pen.colour[c] / 255.0);
      for (std::size_t p = 0; p < pixels; ++p)
        linear[3 * p + c] *= 1 - (1 - rendering.lightness[p]) * absorbed;
    }
  }
  ColourImage drawing{photo.width, photo.height, std::vector<float>(3 * pixels)};
  GreyImage drawingGrey{photo.width, photo.height, std::vector<float>(pixels)};
  for (std::size_t p = 0; p < pixels; ++p) {
    for (std::size_t c = 0; c < 3; ++c)
      drawing.rgb[3 * p + c] = static_cast<float>(encodedLight(linear[3 * p + c]));
    // The share of light the drawing reflects, as a rendering in black reads.
    drawingGrey.lightness[p] =
        luminance(static_cast<float>(linear[3 * p]), static_cast<float>(linear[3 * p + 1]),
                  static_cast<float>(linear[3 * p + 2]));
  }
  const DrawingTone tone = compareDrawing(photoGrey, drawingGrey, 2 * sigma);
  const ColourDifference difference = compareColours(photo, drawing, sigma);
  std::printf("de %.4f de_lightness %.4f de_colour %.4f tone_correlation %.4f tone_error %.4f\n",
              difference.mean, difference.lightness, difference.chroma, tone.correlation, tone.error);
  return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
  WalkedArguments walked = walkArguments(startProgram(argc, argv), {}, {});
  double sigma = 0;
  std::vector<Layer> layers;
  if (!walked.usageError && walked.askedFor == AskedFor::nothing) {
    const std::vector<std::string_view>& files = walked.files;
    if (files.size() < 4 || files.size() % 2 != 0) {
      walked.usageError = "give SIGMA, PHOTO and one or more LAYER.png #rrggbb";
    } else if (!parseWholeText(files[0], sigma) || !std::isfinite(sigma) || sigma <= 0) {
      walked.usageError = "SIGMA needs a number above 0, not " + quoted(files[0]);
    }
    for (std::size_t k = 2; !walked.usageError && k + 1 < files.size(); k += 2) {
      PenSet pen;
      if (parsePens(files[k + 1], pen) || pen.pens.size() != 1)
        walked.usageError = "a layer's colour is #rrggbb, not " + quoted(files[k + 1]);
      else
        layers.push_back({std::string(files[k]), pen.pens[0]});
    }
  }
  if (auto status = answerCommandLine(FIDELITY_PROGRAM, walked.askedFor, walked.usageError)) return *status;
  return report(FIDELITY_PROGRAM, measure(sigma, std::string(walked.files[1]), layers));
}
