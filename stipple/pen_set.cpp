#include "stipple/pen_set.hpp"

#include "platform/file_name.hpp"
#include "platform/program_frame.hpp"

namespace brenvik::stipple {

Failure parsePens(std::string_view list, PenSet& set) {
  set = {};
  if (list == "cmyk") {
    for (const NamedInk& ink : PROCESS_INKS) set.pens.push_back({std::string(ink.name), ink.colour});
    set.processInks = true;
    return std::nullopt;
  }
  std::vector<Rgb> colours;
  if (!readColourList(list, colours))
    return "--pens needs cmyk or 1 to 8 colours #rrggbb separated by commas, not " + quoted(list);
  for (const Rgb& colour : colours) {
    for (const Pen& earlier : set.pens)
      if (earlier.colour == colour)
        return "--pens names the colour " + brenvik::colourText(colour) + " twice";
    set.pens.push_back({std::to_string(set.pens.size() + 1), colour});
  }
  if (colours.size() > MOST_PENS) return "--pens takes 1 to 8 colours, not " + std::to_string(colours.size());
  return std::nullopt;
}

std::string colourText(const Pen& pen) {
  return brenvik::colourText(pen.colour);
}

std::string penFileName(std::string_view dotsFile, std::string_view penName) {
  return fileNameWith(dotsFile, penName);
}

} // namespace brenvik::stipple
