// The compression job on its worker thread: the exact file and log of a small input, the input cases
// that end it early, Abort in the middle of a run, and outputs refused at launch.
#ifndef _WIN32
#include <fcntl.h>
#endif
#ifndef _WIN32
#include <sys/stat.h>
#endif
#ifndef _WIN32
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "compress/job_bench.h"
#ifndef _WIN32
#include "support/io_fault.h"
#endif
#include "form/messages.h"
#include "operation/messages.h"

namespace kelvara {
namespace {

using testing::DecodeBlocks;
using testing::JobBench;
using testing::kWorkedFile;
using testing::kWorkedInput;
using testing::ReadAll;
using testing::WithoutCr;

using Lines = std::vector<std::string>;

TEST(CompressionJobTest, WorkedExampleIsByteExactAndItsLinesArriveOnlyThroughThePost) {
  JobBench bench;
  const std::string in = bench.dir.Write("in.txt", kWorkedInput);
  const std::string out = bench.dir / "out.bin";
  bench.form.texts[IDC_INFILE1] = in;
  bench.form.texts[IDC_OUTFILE] = out;
  bench.view.OnCompress();
  bench.form.JoinWorkers();

  // The worker never touches the log itself: nothing is there until the UI side takes the posted lines.
  EXPECT_EQ(bench.view.GetActivityText(), "");
  EXPECT_FALSE(bench.view.IsBusy());
  bench.form.Pump(bench.view);
  EXPECT_EQ(testing::LogLines(bench.view.GetActivityText()),
            (Lines{"Compression started " + in, "4 lines processed", "Compression finished " + in}));
  EXPECT_TRUE(bench.Succeeded());
  EXPECT_EQ(ReadAll(out), kWorkedFile);
  EXPECT_EQ(ReadAll(in), kWorkedInput);
}

// Inputs that end the job at its header lines or in its loop, and the text it stores for the short ones.
TEST(CompressionJobTest, InputCasesGiveTheirLogAndStoredText) {
  struct Case {
    const char* name;
    std::string input;
    Lines log;           // after "Compression started"
    std::string stored;  // the difference text in the output file
    bool success;
  };
  const Case cases[] = {
      {"empty file", "", {"Vantrel Input File 1 is empty"}, "", false},
      {"header line only", "7:a\r\n", {"Vantrel Input File 1 has no data"}, "", false},
      {"line 2 without n", "7:a\n3\n5 10\n", {"Base n value not found in 2nd line"}, "", false},
      {"line 1 an LF alone", "\n3 10\n5 10\n", {"3 lines processed"}, "\n3 10\n2\n", true},
      {"text after n on line 2 is kept",
       "7:a\n3 10 x\n5 10\n",
       {"3 lines processed"},
       "7:a\n3 10 x\n2\n",
       true},
      // n above the base n enters through its normalised k, n below as if it were the base n.
      {"n above and below the base n",
       "7:a\n3 10\n3 12\n5 9\n",
       {"4 lines processed"},
       "7:a\n3 10\n9\n-7\n",
       true},
      {"descending k", "7:a\n30 10\n20 10\n-5 10\n", {"4 lines processed"}, "7:a\n30 10\n-10\n-25\n", true},
      {"exactly the first k line", "7:a\n3 10\n", {"2 lines processed"}, "7:a\n3 10\n", true},
      // The stored lines get the LF that the file did not have, so the expansion finds their end.
      {"line 2 last, without LF", "7:a\n3 10", {"2 lines processed"}, "7:a\n3 10\n", true},
      {"last k line without LF", "7:a\n3 10\n5 10", {"3 lines processed"}, "7:a\n3 10\n2\n", true},
      // The collected text is never written after a failure.
      {"blank line after the first k line", "7:a\n3 10\n\n5 10\n", {"Invalid line", "\n"}, "", false},
      {"k line without n", "7:a\n3 10\n5 10\n7\n", {"Invalid line", "7\n"}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JobBench bench;
    const std::string in = bench.dir.Write("in.txt", c.input);
    const std::string out = bench.dir / "out.bin";
    Lines expected = {"Compression started " + in};
    expected.insert(expected.end(), c.log.begin(), c.log.end());
    if (c.success) expected.push_back("Compression finished " + in);
    EXPECT_EQ(bench.Compress(in, out), expected);
    EXPECT_EQ(bench.Succeeded(), c.success);
    EXPECT_FALSE(bench.view.IsBusy());
    ASSERT_TRUE(testing::FileExists(out));
    std::string stored;
    for (const std::string& block : DecodeBlocks(ReadAll(out))) stored += block;
    EXPECT_EQ(stored, c.stored);
  }
}

#ifndef _WIN32  // the input is a FIFO
// The writing end of a FIFO that the job reads as its input: the test decides when lines arrive, so
// it can act while the job is inside its loop.
class FifoFeed {
 public:
  explicit FifoFeed(const std::string& path) {
    // The job opens the FIFO on its worker; until then there is no reader and the open fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((fd_ = ::open(path.c_str(), O_WRONLY | O_NONBLOCK)) < 0 && errno == ENXIO &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (fd_ >= 0) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
  }
  ~FifoFeed() { Close(); }
  bool IsOpen() const { return fd_ >= 0; }
  // Writes all of `text`; returns once the job has taken all but what the pipe holds.
  bool Write(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
};

// k lines first, first + 2, ... at base n 10; their differences are all 2, so the expansion gives
// them back as written (odd k stays as it is).
std::string OddKLines(int64_t first, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::to_string(first + 2 * i) + " 10\n";
  return text;
}

bool WaitForNonEmptyFile(const std::string& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::error_code error;
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::file_size(path, error) > 0 && !error) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

TEST(CompressionJobTest, AbortMidRunLeavesAValidFileOfTheLinesBefore) {
  std::signal(SIGPIPE, SIG_IGN);  // a job that ended early makes the feed fail instead of killing us
  JobBench bench;
  const std::string in = bench.dir / "in.fifo";
  const std::string out = bench.dir / "out.bin";
  ASSERT_EQ(::mkfifo(in.c_str(), 0600), 0);
  bench.form.texts[IDC_INFILE1] = in;
  bench.form.texts[IDC_OUTFILE] = out;
  bench.view.OnCompress();

  const std::string head = "7:a\n1000001 10\n" + OddKLines(1000003, 20000);
  FifoFeed feed(in);
  ASSERT_TRUE(feed.IsOpen());
  ASSERT_TRUE(feed.Write(head));
  // The first block is on disk: the job is inside its line loop, with more lines to come.
  ASSERT_TRUE(WaitForNonEmptyFile(out));

  // While it runs, Compress, Expand and Exit refuse without reading the form or touching the log.
  const int readsBefore = bench.form.reads[IDC_INFILE1];
  bench.view.OnCompress();
  bench.view.OnExpand();
  bench.view.OnExit();
  ASSERT_EQ(bench.form.boxes.size(), 3u);
  for (const auto& box : bench.form.boxes) EXPECT_EQ(box.text, text::kBusy);
  EXPECT_EQ(bench.form.reads[IDC_INFILE1], readsBefore);
  EXPECT_EQ(bench.form.WorkerCount(), 1u);
  EXPECT_EQ(bench.form.closeRequests, 0);
  EXPECT_TRUE(bench.view.IsBusy());

  // Every line after Abort is dropped: these come after it, so none of them can reach the file. The
  // job may see the Abort and close the FIFO while they are still being written (the pipe can still
  // hold lines of the head), so the write may fail: what counts is the file.
  bench.view.OnAbort();
  (void)feed.Write(OddKLines(1000003 + 2 * 20000, 5000));
  feed.Close();
  const Lines log = bench.Finish();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0], "Compression started " + in);
  EXPECT_EQ(log[1], "Compression aborted");
  EXPECT_EQ(log[3], "Compression finished " + in);
  const uint64_t count = std::stoull(log[2]);
  EXPECT_EQ(log[2], std::to_string(count) + " lines processed");
  EXPECT_GT(count, 2u);
  EXPECT_LE(count, 2u + 20000);
  EXPECT_FALSE(bench.view.IsBusy());

  // The file is complete in itself: it expands to exactly the lines counted, the first ones of the input.
  const std::string expanded = bench.dir / "expanded.txt";
  EXPECT_EQ(bench.Expand(out, expanded),
            (Lines{"Expansion started " + out, std::to_string(count) + " lines processed",
                   "Expansion finished " + out}));
  const std::string text = WithoutCr(ReadAll(expanded));
  size_t endOfCounted = 0;
  for (uint64_t i = 0; i < count; ++i) endOfCounted = head.find('\n', endOfCounted) + 1;
  EXPECT_EQ(text, head.substr(0, endOfCounted));
}
#endif

#ifndef _WIN32  // the I/O fault interposition replaces the C library calls of Linux
// A close of the output that fails (a delayed write error reported at close) is a write error like any
// other: the run ends failed, without its closing lines.
TEST(CompressionJobTest, FailedCloseOfTheOutputIsAWriteError) {
  for (const bool expand : {false, true}) {
    SCOPED_TRACE(expand ? "Expand" : "Compress");
    JobBench bench;
    const std::string in = bench.dir.Write("in.txt", expand ? kWorkedFile : kWorkedInput);
    const std::string out = bench.dir / "out.bin";
    Lines log;
    {
      testing::IoFault fault(out, {testing::IoCall::Close, 1, ENOSPC});
      log = expand ? bench.Expand(in, out) : bench.Compress(in, out);
      EXPECT_TRUE(testing::IoFault::Struck());
    }
    EXPECT_EQ(log, (Lines{(expand ? "Expansion started " : "Compression started ") + in,
                          "*E* Write error No space left on device"}));
    EXPECT_FALSE(bench.Succeeded());
    EXPECT_FALSE(bench.view.IsBusy());
  }
}
#endif

// An output that is the input under another name is refused before the overwrite query: one log line,
// no job, the file as it was.
TEST(CompressionJobTest, OutputThatIsTheInputIsRefusedAtLaunch) {
  struct Spelling {
    const char* name;
    std::string (*make)(const testing::ScratchDir& dir, const std::string& input);
  };
  const Spelling spellings[] = {
      {"same path", [](const testing::ScratchDir&, const std::string& input) { return input; }},
      {"through ./", [](const testing::ScratchDir& dir, const std::string&) { return dir / "./in.txt"; }},
      {"hard link",
       [](const testing::ScratchDir& dir, const std::string& input) {
         const std::string link = dir / "hard.txt";
         std::filesystem::create_hard_link(input, link);
         return link;
       }},
#ifndef _WIN32  // making one takes a privilege on Windows
      {"symbolic link",
       [](const testing::ScratchDir& dir, const std::string& input) {
         const std::string link = dir / "soft.txt";
         std::filesystem::create_symlink(input, link);
         return link;
       }},
#endif
  };
  for (const bool expand : {false, true}) {
    for (const Spelling& spelling : spellings) {
      SCOPED_TRACE(std::string(expand ? "Expand, " : "Compress, ") + spelling.name);
      JobBench bench;
      const std::string contents = expand ? kWorkedFile : kWorkedInput;
      const std::string in = bench.dir.Write("in.txt", contents);
      const std::string out = spelling.make(bench.dir, in);
      const Lines log = expand ? bench.Expand(in, out) : bench.Compress(in, out);
      EXPECT_EQ(log, Lines{"*E* The output file " + out + " is the same file as the input file " + in +
                           "; nothing was written."});
      EXPECT_TRUE(bench.form.boxes.empty());
      EXPECT_EQ(bench.form.WorkerCount(), 0u);
      EXPECT_FALSE(bench.Succeeded());
      EXPECT_EQ(ReadAll(in), contents);
      EXPECT_EQ(ReadAll(out), contents);
    }
  }
}

}  // namespace
}  // namespace kelvara
