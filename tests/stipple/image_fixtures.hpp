#pragma once
// Small image files made in the test by libpng and libjpeg, so that every decoding case has a fixture
// without any binary file in the repository.

#include <cstdint>
#include <string>
#include <vector>

namespace brenvik::fixtures {

enum class PngKind { grey, palette, rgb, rgba, grey16, rgb16 };

// A `width` x `height` PNG from its samples, row by row and channel by channel (0 to 255, or 0 to 65535
// for the 16-bit kinds; for palette, the index of an entry whose grey level is that index).
std::string makePng(PngKind kind, int width, int height, const std::vector<std::uint16_t>& samples,
                    bool interlaced = false);

enum class JpegKind { grey, rgb, progressive, cmyk };

// Samples per pixel: 1 for grey, 3 for rgb and progressive, 4 (stored as Adobe writes them, 255 for
// no ink) for cmyk.
std::string makeJpeg(JpegKind kind, int width, int height, const std::vector<std::uint8_t>& samples);

// The PNG file with the chunk of `type` given new data and a correct CRC.
std::string replacePngChunk(const std::string& png, const std::string& type, const std::string& data);

} // namespace brenvik::fixtures
