// Reading and scanning a block ahead on another thread changes nothing that the reader sees: the same
// lines at any block size, the same end, the same error for a file cut short under it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fileio/error_text.h"
#include "fileio/text_file.h"
#include "support/scratch_dir.h"

namespace {

using kelvara::testing::ScratchDir;

std::vector<std::string> Lines(const std::string& path, size_t blockSize, bool ahead, int& error) {
  TextFileC in(path, blockSize);
  if (ahead) in.ReadAheadOnDisk();
  EXPECT_TRUE(in.OpenRead());
  std::vector<std::string> lines;
  for (std::string line; in.ReadLine(line) && !line.empty();) lines.push_back(line);
  error = in.ReadError();
  EXPECT_EQ(in.BytesConsumed(), in.FileSize());
  return lines;
}

TEST(ReadAhead, TheReaderSeesTheSameLinesAndEnd) {
  ScratchDir dir;
  // k lines over many blocks, then more line breaks in one block of 256 KiB than the worker records (the
  // reader scans the rest itself), a long line and a last line without its end. Tiny blocks take a
  // shorter file: every block is a hand-over between the threads.
  const auto write = [&dir](int kLines, int breaks) {
    std::string text = "7:header\r\n";
    for (int i = 0; i < kLines; ++i) text += std::to_string(3 * i + 1) + (i % 5 == 0 ? " 20\n" : " 20\r\n");
    for (int i = 0; i < breaks; ++i) text += i % 3 == 0 ? "\n" : i % 3 == 1 ? "\r\n" : "\r\x01\r\n";
    text += std::string(1000, 'x') + "\r\nlast line without its end";
    return dir.Write("in" + std::to_string(kLines) + ".txt", text);
  };
  const std::string large = write(200000, 150000);
  const std::string small = write(20000, 3000);
  for (const auto& [block, path] :
       {std::pair{size_t{1} << 18, large}, {size_t{4096}, large}, {size_t{7}, small}}) {
    SCOPED_TRACE(block);
    int plainError = -1;
    int aheadError = -1;
    EXPECT_EQ(Lines(path, block, true, aheadError), Lines(path, block, false, plainError));
    EXPECT_EQ(aheadError, 0);
    EXPECT_EQ(plainError, 0);
  }
}

TEST(ReadAhead, AFileCutUnderTheReaderIsStillAReadError) {
  ScratchDir dir;
  std::string text = "7:header\r\n";
  for (int i = 0; i < 300000; ++i) text += std::to_string(i) + " 20\r\n";
  const std::string path = dir.Write("in.txt", text);
  TextFileC in(path);
  in.ReadAheadOnDisk();
  ASSERT_TRUE(in.OpenRead());
  std::string line;
  ASSERT_TRUE(in.ReadLine(line));
  std::filesystem::resize_file(path, text.size() / 2);
  while (in.ReadLine(line) && !line.empty()) {
  }
  EXPECT_EQ(in.ReadError(), kelvara::kFileShrankError);
}

}  // namespace
