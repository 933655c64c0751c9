#include "platform/piece_reader.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace brenvik {
namespace {

// What a C program reading the same file through fgets and a buffer of `size` bytes would see.
std::vector<std::string> fgetsPieces(const std::string& path, int size) {
  std::vector<std::string> pieces;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  std::vector<char> buffer(static_cast<std::size_t>(size));
  while (std::fgets(buffer.data(), size, file)) pieces.emplace_back(buffer.data());
  std::fclose(file);
  return pieces;
}

std::vector<std::string> readerPieces(PieceReader& reader, std::size_t size) {
  std::vector<std::string> pieces;
  std::string_view piece;
  while (nextPiece(reader, size, piece) == PieceRead::piece) pieces.emplace_back(piece);
  return pieces;
}

std::string temporaryFile(const std::string& bytes) {
  std::string path = (std::filesystem::temp_directory_path() / "brenvik_pieces_XXXXXX").string();
  int fd = ::mkstemp(path.data());
  ::close(fd);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Lines of every length around the buffer sizes, NUL bytes, carriage returns, and a text far larger
// than one read block, so that pieces straddle the block boundaries.
std::string awkwardText() {
  std::mt19937 random(7);
  std::string text;
  while (text.size() < 3 * READ_BLOCK_SIZE + 1000) {
    std::size_t length = random() % 4 == 0 ? random() % 600 : 120 + random() % 140;
    for (std::size_t i = 0; i < length; ++i) {
      auto roll = random() % 200;
      text += roll == 0 ? '\0' : roll == 1 ? '\r' : static_cast<char>('a' + roll % 26);
    }
    text += '\n';
  }
  text += "last line without a line end";
  return text;
}

TEST(PieceReader, SplitsLikeFgetsFromFileAndMemory) {
  const std::string text = awkwardText();
  const std::string path = temporaryFile(text);
  for (int size : {128, 256}) {
    std::vector<std::string> expected = fgetsPieces(path, size);
    PieceReader fromFile;
    ASSERT_TRUE(openPieceFile(fromFile, path.c_str()));
    EXPECT_EQ(readerPieces(fromFile, static_cast<std::size_t>(size)), expected) << size;
    PieceReader fromMemory;
    openPieceMemory(fromMemory, text);
    EXPECT_EQ(readerPieces(fromMemory, static_cast<std::size_t>(size)), expected) << size;
  }
  std::filesystem::remove(path);
}

TEST(PieceReader, LineLengthsAtTheBufferSize) {
  // 255 bytes and its line end: the line, then the line end alone.
  std::string text = std::string(255, 'x') + "\n" + std::string(254, 'y') + "\n\n";
  PieceReader reader;
  openPieceMemory(reader, text);
  std::vector<std::string> expected = {std::string(255, 'x'), "\n", std::string(254, 'y') + "\n", "\n"};
  EXPECT_EQ(readerPieces(reader, 256), expected);
}

TEST(PieceReader, RefusesMissingFilesAndDirectoriesAndSaysWhy) {
  PieceReader missing;
  EXPECT_FALSE(openPieceFile(missing, "/nonexistent/brenvik"));
  EXPECT_EQ(missing.error, ENOENT);
  PieceReader folder;
  EXPECT_FALSE(openPieceFile(folder, std::filesystem::temp_directory_path().c_str()));
  EXPECT_EQ(folder.error, EISDIR);
}

TEST(PieceReader, ReadsTheRestWhole) {
  const std::string text = "first line\n" + awkwardText();
  const std::string path = temporaryFile(text);
  PieceReader fromFile;
  ASSERT_TRUE(openPieceFile(fromFile, path.c_str()));
  std::string_view first;
  ASSERT_EQ(nextPiece(fromFile, 128, first), PieceRead::piece);
  EXPECT_EQ(first, "first line\n");
  std::string rest(first);
  EXPECT_TRUE(readRest(fromFile, rest));
  EXPECT_EQ(rest, text);
  EXPECT_EQ(nextPiece(fromFile, 128, first), PieceRead::end);
  std::filesystem::remove(path);

  PieceReader fromMemory;
  openPieceMemory(fromMemory, "a\nb");
  std::string all;
  EXPECT_TRUE(readRest(fromMemory, all));
  EXPECT_EQ(all, "a\nb");
}

// A default string_view has no address; the reader must not hand that to its byte searches.
TEST(PieceReader, AnEmptyViewWithoutAnAddressEndsAtOnce) {
  PieceReader reader;
  openPieceMemory(reader, std::string_view());
  std::string_view piece;
  EXPECT_EQ(nextPiece(reader, 128, piece), PieceRead::end);
}

} // namespace
} // namespace brenvik
