// Every file call of a small run of each operation, made to fail in turn.
//
// For each operation, a clean run counts the open, read, write and close calls on the files of its
// folder (inputs, outputs, activity log file). Then each of those calls is struck in turn, by each kind
// of fault, in a fresh run through the view with real worker threads:
// - EIO or ENOSPC on any call: the run fails. It logs an error line or the open-failure report, does
//   not count as completed without error, and logs no closing line. The close of a file only read
//   loses nothing, so a failing close of an input is not an error: the run completes as the clean one.
// - A short read or write is no error: the code asks again for the rest, and the run completes with
//   the same log and output as the clean one.
// In every run the inputs are left byte for byte as they were, and the run ends (a hang is caught by
// the test's timeout).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "merge/merge_fixture.h"  // Crlf, KLines
#include "support/fake_form.h"
#include "support/io_fault.h"
#include "support/scratch_dir.h"

namespace kelvara::testing {
namespace {

enum class Op { Union, Intersect, NotIntersect, SetNewP, ExtractK, Compress, Expand };

const char* OpName(Op op) {
  switch (op) {
    case Op::Union:
      return "Union";
    case Op::Intersect:
      return "Intersect";
    case Op::NotIntersect:
      return "NotIntersect";
    case Op::SetNewP:
      return "SetNewP";
    case Op::ExtractK:
      return "ExtractK";
    case Op::Compress:
      return "Compress";
    case Op::Expand:
      return "Expand";
  }
  return "?";
}

const char* CallName(IoCall call) {
  switch (call) {
    case IoCall::Open:
      return "open";
    case IoCall::Read:
      return "read";
    case IoCall::Write:
      return "write";
    case IoCall::Close:
      return "close";
  }
  return "?";
}

// error 0 is a short read or write.
struct FaultKind {
  const char* name;
  int error;
};
const FaultKind kFaultKinds[] = {{"EIO", EIO}, {"ENOSPC", ENOSPC}, {"short", 0}};

struct RunResult {
  std::vector<std::string> log;
  std::vector<FakeForm::Box> boxes;
  std::string output;
  std::string logFile;
  RunOutcome outcome = RunOutcome::None;
  bool errorLogged = false;
};

class FaultSweepTest : public ::testing::TestWithParam<Op> {
 protected:
  void SetUp() override {
    // Inputs of more than one read block, and outputs of more than one buffer of the text writer, so
    // that faults also strike between blocks and on its background thread.
    const std::string in1Text = Crlf("5:first input\n" + KLines(10, 100000, 10) + "1000125 11\n");
    const std::string in2Text = Crlf("7:second input\n" + KLines(20, 60000, 20) + "3000000 12\n");
    dir.Write("in1.txt", in1Text);
    dir.Write("in2.txt", in2Text);
    if (GetParam() == Op::Expand) {
      // The compressed input, made by a clean compression.
      form_.texts[IDC_INFILE1] = dir / "in1.txt";
      form_.texts[IDC_OUTFILE] = dir / "packed.bin";
      RunResult packed = Press(Op::Compress, dir / "in1.txt", dir / "packed.bin");
      ASSERT_EQ(packed.outcome, RunOutcome::Completed);
      std::filesystem::rename(dir / "packed.bin", dir / "in1.txt");
    }
    inputs_ = {ReadAll(dir / "in1.txt"), ReadAll(dir / "in2.txt")};
  }

  // Presses the operation's button on a fresh view and form, runs its job to the end, delivers every
  // posted line.
  RunResult Press(Op op, const std::string& in1, const std::string& out) {
    std::error_code ignored;
    std::filesystem::remove(out, ignored);
    std::filesystem::remove(dir / "dropped.txt", ignored);
    FakeForm form;
    form.texts = form_.texts;
    form.texts[IDC_INFILE1] = in1;
    form.texts[IDC_INFILE2] = dir / "in2.txt";
    form.texts[IDC_OUTFILE] = out;
    form.texts[IDC_LOGFILE] = dir / "dropped.txt";
    form.texts[IDC_SPLIT_INFILE] = in1;
    form.texts[IDC_SPLIT_OUTFILE] = out;
    form.texts[IDC_NEW_P] = "42";
    form.texts[IDC_LOWER_K] = "25";
    form.texts[IDC_UPPER_K] = "900000";
    form.checks[IDC_KEEP_LARGER_P] = true;
    CKelvaraView view(form);
    switch (op) {
      case Op::Union:
        view.OnUnion();
        break;
      case Op::Intersect:
        view.OnIntersect();
        break;
      case Op::NotIntersect:
        view.OnNotIntersect();
        break;
      case Op::SetNewP:
        view.OnSetNewP();
        break;
      case Op::ExtractK:
        view.OnExtractK();
        break;
      case Op::Compress:
        view.OnCompress();
        break;
      case Op::Expand:
        view.OnExpand();
        break;
    }
    form.Finish(view);
    RunResult result;
    result.log = form.lines;
    result.boxes = form.boxes;
    result.output = ReadAll(out);
    result.logFile = ReadAll(dir / "dropped.txt");
    result.outcome = view.GetRunOutcome();
    result.errorLogged = view.HasLoggedError();
    EXPECT_FALSE(view.IsBusy());
    return result;
  }
  RunResult Press() { return Press(GetParam(), dir / "in1.txt", dir / "out.txt"); }

  void ExpectInputsUntouched(const std::string& where) {
    EXPECT_EQ(ReadAll(dir / "in1.txt"), inputs_[0]) << where;
    EXPECT_EQ(ReadAll(dir / "in2.txt"), inputs_[1]) << where;
  }

  ScratchDir dir;
  FakeForm form_;  // only its texts: the fields every press starts from
  std::vector<std::string> inputs_;
};

TEST_P(FaultSweepTest, EveryCallStruckFailsTheRunOrIsRetried) {
  // The clean run: its calls, its log and its output are what every other run is held against.
  uint64_t calls[kIoCallKinds];
  RunResult clean;
  {
    IoFault counting(dir.path().string(), {IoCall::Open, 0, EIO});
    clean = Press();
    for (int c = 0; c < kIoCallKinds; ++c) calls[c] = IoFault::Calls(static_cast<IoCall>(c));
  }
  ASSERT_EQ(clean.outcome, RunOutcome::Completed);
  ASSERT_FALSE(clean.errorLogged);
  ASSERT_FALSE(clean.log.empty());
  const std::string closingLine = clean.log.back();
  for (IoCall call : {IoCall::Open, IoCall::Read, IoCall::Write, IoCall::Close}) {
    ASSERT_GT(calls[static_cast<int>(call)], 0u) << CallName(call);
  }

  int struck = 0;
  for (IoCall call : {IoCall::Open, IoCall::Read, IoCall::Write, IoCall::Close}) {
    for (const FaultKind& kind : kFaultKinds) {
      const bool shortens = kind.error == 0;
      if (shortens && (call == IoCall::Open || call == IoCall::Close)) continue;
      for (uint64_t nth = 1; nth <= calls[static_cast<int>(call)]; ++nth) {
        const std::string where = std::string(CallName(call)) + " #" + std::to_string(nth) + " " + kind.name;
        RunResult r;
        std::string struckPath;
        {
          IoFault fault(dir.path().string(), {call, nth, kind.error});
          r = Press();
          ASSERT_TRUE(IoFault::Struck()) << where << ": fewer calls than in the clean run";
          struckPath = IoFault::StruckPath();
        }
        ++struck;
        const std::string at = where + " (" + std::filesystem::path(struckPath).filename().string() + ")";
        ExpectInputsUntouched(at);
        const bool inputClosed = call == IoCall::Close && struckPath.find("/in") != std::string::npos;
        if (shortens || inputClosed) {
          EXPECT_EQ(r.outcome, RunOutcome::Completed) << at;
          EXPECT_FALSE(r.errorLogged) << at;
          EXPECT_EQ(r.log, clean.log) << at;
          EXPECT_EQ(r.output, clean.output) << at;
          EXPECT_EQ(r.logFile, clean.logFile) << at;
          continue;
        }
        EXPECT_TRUE(r.errorLogged || !r.boxes.empty()) << at << ": neither an error line nor a report";
        EXPECT_FALSE(r.outcome == RunOutcome::Completed && !r.errorLogged) << at << ": counts as completed";
        EXPECT_EQ(std::count(r.log.begin(), r.log.end(), closingLine), 0) << at << ": closing line logged";
      }
    }
  }
  EXPECT_GT(struck, 0);
}

INSTANTIATE_TEST_SUITE_P(AllOperations, FaultSweepTest,
                         ::testing::Values(Op::Union, Op::Intersect, Op::NotIntersect, Op::SetNewP,
                                           Op::ExtractK, Op::Compress, Op::Expand),
                         [](const auto& info) { return std::string(OpName(info.param)); });

}  // namespace
}  // namespace kelvara::testing
