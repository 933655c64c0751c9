#include "image_fixtures.hpp"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <stdexcept>

namespace brenvik::fixtures {

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

void noFlush(png_structp) {}

std::uint32_t readBig32(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
}

void appendBig32(std::string& bytes, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xff);
}

} // namespace

std::string makePng(PngKind kind, int width, int height, const std::vector<std::uint16_t>& samples,
                    bool interlaced) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, appendBytes, noFlush);
  int channels = 1, depth = 8, type = PNG_COLOR_TYPE_GRAY;
  switch (kind) {
  case PngKind::grey:
    break;
  case PngKind::palette:
    type = PNG_COLOR_TYPE_PALETTE;
    break;
  case PngKind::rgb:
    channels = 3, type = PNG_COLOR_TYPE_RGB;
    break;
  case PngKind::rgba:
    channels = 4, type = PNG_COLOR_TYPE_RGB_ALPHA;
    break;
  case PngKind::grey16:
    depth = 16;
    break;
  case PngKind::rgb16:
    channels = 3, depth = 16, type = PNG_COLOR_TYPE_RGB;
    break;
  }
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), depth, type,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[256];
  if (kind == PngKind::palette) {
    for (int entry = 0; entry < 256; ++entry)
      palette[entry] = {static_cast<png_byte>(entry), static_cast<png_byte>(entry),
                        static_cast<png_byte>(entry)};
    png_set_PLTE(png, info, palette, 256);
  }
  png_write_info(png, info);
  const std::size_t stride = static_cast<std::size_t>(width * channels * depth / 8);
  std::vector<png_byte> pixels(stride * static_cast<std::size_t>(height));
  for (std::size_t s = 0; s < samples.size(); ++s) {
    if (depth == 16) {
      pixels[2 * s] = static_cast<png_byte>(samples[s] >> 8);
      pixels[2 * s + 1] = static_cast<png_byte>(samples[s] & 0xff);
    } else {
      pixels[s] = static_cast<png_byte>(samples[s]);
    }
  }
  std::vector<png_bytep> rows(static_cast<std::size_t>(height));
  for (std::size_t j = 0; j < rows.size(); ++j) rows[j] = pixels.data() + j * stride;
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

std::string makeJpeg(JpegKind kind, int width, int height, const std::vector<std::uint8_t>& samples) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = kind == JpegKind::grey ? 1 : kind == JpegKind::cmyk ? 4 : 3;
  info.in_color_space = kind == JpegKind::grey ? JCS_GRAYSCALE : kind == JpegKind::cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  if (kind == JpegKind::progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  const std::size_t stride = static_cast<std::size_t>(width * info.input_components);
  while (info.next_scanline < info.image_height) {
    auto* row = const_cast<JSAMPLE*>(samples.data() + stride * info.next_scanline);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string out(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

std::string replacePngChunk(const std::string& png, const std::string& type, const std::string& data) {
  std::string out = png.substr(0, 8);
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = readBig32(png, at);
    const std::string chunkType = png.substr(at + 4, 4);
    if (chunkType == type) {
      appendBig32(out, static_cast<std::uint32_t>(data.size()));
      const std::string body = chunkType + data;
      out += body;
      appendBig32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()),
                                                        static_cast<uInt>(body.size()))));
    } else {
      out += png.substr(at, 12 + length);
    }
    at += 12 + length;
  }
  return out;
}

} // namespace brenvik::fixtures
