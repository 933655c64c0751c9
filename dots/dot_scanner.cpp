#include "dots/dot_scanner.hpp"

#include "format/decimal_reader.hpp"

#include <cstdint>
#include <cstring>

namespace brenvik {

namespace {

enum class Collect { committed, lineEnded, tooLong };

bool isValueByte(char c) {
  return (c >= '0' && c <= '9') || c == '.';
}

// Collects digits and full stops from `start`; the first other byte ends the value, which is then read
// as the longest prefix that forms a number ("" and "." read as 0). A line that ends first commits nothing.
// The usual value, digits with at most one full stop and at most 15 digits, is read in the same pass.
Collect collectValue(std::string_view line, std::size_t start, double& value) {
  const char* const begin = line.data() + start;
  const char* const end = line.data() + line.size();
  // Bytes before `limit` can be value bytes without making the value too long.
  const char* const limit =
      end - begin > static_cast<std::ptrdiff_t>(NUMBER_BUFFER - 1) ? begin + (NUMBER_BUFFER - 1) : end;
  const char* p = begin;
  std::uint64_t digits = 0;
  unsigned digit;
  while (p < limit && (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10) {
    digits = digits * 10 + digit;
    ++p;
  }
  const char* const point = p;
  if (p < limit && *p == '.') {
    ++p;
    while (p < limit && (digit = static_cast<unsigned char>(*p) - unsigned{'0'}) < 10) {
      digits = digits * 10 + digit;
      ++p;
    }
  }
  const char* const readEnd = p;
  while (p < limit && isValueByte(*p)) ++p;
  if (p == end) return Collect::lineEnded;
  if (isValueByte(*p)) return Collect::tooLong;
  const std::size_t digitCount = static_cast<std::size_t>(readEnd - begin) - (readEnd != point);
  if (readEnd == p && digitCount <= 15) {
    value = exactQuotient(digits, readEnd == point ? 0 : readEnd - point - 1);
  } else {
    value = readDecimal(std::string_view(begin, static_cast<std::size_t>(p - begin)));
  }
  return Collect::committed;
}

} // namespace

DotScan parseCircleLine(std::string_view line, Position& dot) {
  bool haveCx = false, haveCy = false, haveR = false;
  // The patterns cx=", cy=" and r=" are tested at every p with p + 4 < L, L counting the line end. Each
  // has its '=' at a fixed offset, so only the '=' bytes need a look, in order.
  const char* text = line.data();
  const std::size_t length = line.size();
  for (std::size_t q = 1; q + 1 < length; ++q) {
    const void* equals = std::memchr(text + q, '=', length - 1 - q);
    if (!equals) break;
    q = static_cast<std::size_t>(static_cast<const char*>(equals) - text);
    if (text[q + 1] != '"') continue;
    Collect got = Collect::lineEnded;
    if (q >= 2 && text[q - 2] == 'c' && (text[q - 1] == 'x' || text[q - 1] == 'y') && q + 2 < length) {
      bool& have = text[q - 1] == 'x' ? haveCx : haveCy;
      if (have) continue;
      got = collectValue(line, q + 2, text[q - 1] == 'x' ? dot.x : dot.y);
      have = got == Collect::committed;
    } else if (text[q - 1] == 'r' && q + 3 < length && !haveR) {
      got = collectValue(line, q + 2, dot.r);
      haveR = got == Collect::committed;
    }
    if (got == Collect::tooLong) return DotScan::numberTooLong;
  }
  return haveCx && haveCy && haveR ? DotScan::ok : DotScan::noMatch;
}

} // namespace brenvik
