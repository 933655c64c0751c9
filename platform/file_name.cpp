#include "platform/file_name.hpp"

namespace brenvik {

std::string fileNameWith(std::string_view fileName, std::string_view word) {
  const std::size_t slash = fileName.rfind('/');
  const std::size_t base = slash == std::string_view::npos ? 0 : slash + 1;
  std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot <= base) dot = fileName.size();
  return std::string(fileName.substr(0, dot)) + "-" + std::string(word) + std::string(fileName.substr(dot));
}

} // namespace brenvik
