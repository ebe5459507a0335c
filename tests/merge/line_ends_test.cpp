// No output of the five file operations ever fuses two input lines. A line written after one that
// lacks its line end (an input's last line, a line cut at a NUL, the first 389-character piece of a
// longer line) gets its line end first, unless it is the very next read of the same input after a
// piece, which it continues.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "merge/merge_fixture.h"
#include "operation/one_file_fixture.h"

namespace kelvara::testing {
namespace {

enum class Op { Union, Intersect, NotIntersect, SetNewP, ExtractK };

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
  }
  return "?";
}

// The first read of "5 10 yyy...": a whole piece, 389 characters without a line end.
const std::string kPieceOf5 = "5 10 " + std::string(384, 'y');

struct PieceCase {
  const char* name;
  std::string in1;  // LF becomes CR LF on disk
  std::string in2;  // the second input of a merge; unused by Set New P and Extract K
};

const std::vector<PieceCase>& Cases() {
  static const std::vector<PieceCase> cases = {
      // A long line that every operation keeps whole: its rest continues its first piece.
      {"PieceContinued", "1:a\n3 10\n" + kPieceOf5 + "tail\n7 10\n", "2:b\n3 10\n5 10\n7 10\n"},
      // The rest of the long line is a read of its own whose k differs from the piece's: the merges
      // and Extract K send it elsewhere (to the activity log file, or nowhere), and the next line of
      // the same input must not continue the piece.
      {"PieceWhoseRestWentElsewhere", "1:a\n3 10\n" + kPieceOf5 + "\n7 10\n", "2:b\n3 10\n5 10\n7 10\n"},
      {"PieceWhoseRestIsFilteredOut", "1:a\n3 10\n" + kPieceOf5 + "99 10\n7 10\n", "2:b\n3 10\n5 10\n7 10\n"},
      // A NUL ends the text of its read: the line comes out cut, and ended.
      {"NulCutLine", std::string("1:a\n3 10\n5 10", 13) + std::string(1, '\0') + "junk\n7 10\n",
       "2:b\n3 10\n5 10\n7 10\n"},
      // An input's last line without its line end, followed by lines of the other input.
      {"LastLineWithoutLineEnd", "1:a\n3 10\n5 10", "2:b\n3 10\n5 10\n7 10\n9 10\n"},
      // A whole piece that is also the end of the file.
      {"PieceAtTheEndOfTheFile", "1:a\n3 10\n" + kPieceOf5, "2:b\n3 10\n5 10\n7 10\n"},
  };
  return cases;
}

std::vector<std::string> SplitCrlfLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const size_t end = text.find("\r\n");
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 2);
  }
  return lines;
}

// Every line of `output` must be an input line or a part of one (a piece whose rest went elsewhere, such
// a rest, or a line cut at a NUL): a fused line is neither.
void ExpectNoFusedLines(std::string_view what, std::string_view output,
                        const std::vector<std::string>& inputs) {
  std::vector<std::string> inputLines;
  for (const std::string& input : inputs) {
    for (std::string& line : SplitCrlfLines(input)) inputLines.push_back(std::move(line));
  }
  for (const std::string& line : SplitCrlfLines(output)) {
    bool found = false;
    for (const std::string& inputLine : inputLines)
      found = found || inputLine.find(line) != std::string::npos;
    EXPECT_TRUE(found) << what << " line is no input line nor a part of one: \"" << line << "\"";
  }
}

class LineEndsTest : public ::testing::TestWithParam<std::tuple<Op, size_t>> {};

TEST_P(LineEndsTest, NoOutputLineJoinsTwoInputLines) {
  const auto [op, index] = GetParam();
  const PieceCase& c = Cases()[index];
  std::vector<std::string> inputs = {Crlf(c.in1)};
  std::string output;
  std::string logFile;
  if (op == Op::SetNewP || op == Op::ExtractK) {
    struct Runner : SplitFixture {
      using SplitFixture::lowerK, SplitFixture::upperK, SplitFixture::Split;
      void TestBody() override {}
    } split;
    split.lowerK = 1;
    split.upperK = 10;
    // Set New P rewrites line 1: its input line is the header with the new p.
    inputs.push_back(Crlf("9999:a\n"));
    const SplitResult r = split.Split(op == Op::SetNewP ? SplitOp::SetNewP : SplitOp::ExtractK, c.in1);
    ASSERT_TRUE(r.outputExists) << ::testing::PrintToString(r.log);
    output = r.output;
  } else {
    struct Runner : MergeFixture {
      using MergeFixture::Merge;
      void TestBody() override {}
    } merge;
    inputs.push_back(Crlf(c.in2));
    inputs.push_back(Crlf("The following k's were dropped.\n"));
    // Intersect lists dropped k's by number, tagged with their input.
    for (const char* k : {"3", "5", "7", "9", "99"}) {
      for (const char* tag : {" file 1", " file 2"}) inputs.push_back(std::string(k) + tag);
    }
    const Mode mode = op == Op::Union       ? Mode::Union
                      : op == Op::Intersect ? Mode::Intersect
                                            : Mode::NotIntersect;
    // Some inputs go backwards, which ends Intersect early: what it wrote until then counts too.
    const MergeResult r = merge.Merge(mode, c.in1, c.in2);
    ASSERT_TRUE(r.outputExists) << ::testing::PrintToString(r.log);
    output = r.output;
    logFile = r.logFile;
  }
  ExpectNoFusedLines("output", output, inputs);
  ExpectNoFusedLines("activity log file", logFile, inputs);
  // Where the rest follows its piece into the same output, the long line comes out whole.
  if (std::string_view(c.name) == "PieceContinued" && op != Op::Intersect && op != Op::NotIntersect) {
    EXPECT_NE(output.find(kPieceOf5 + "tail\r\n"), std::string::npos) << "the long line is not whole";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, LineEndsTest,
                         ::testing::Combine(::testing::Values(Op::Union, Op::Intersect, Op::NotIntersect,
                                                              Op::SetNewP, Op::ExtractK),
                                            ::testing::Range<size_t>(0, 6)),
                         [](const auto& info) {
                           return std::string(OpName(std::get<0>(info.param))) + "_" +
                                  Cases()[std::get<1>(info.param)].name;
                         });

// The outputs of the reported case, byte for byte: the piece is ended where its rest went elsewhere.
class PieceRestElsewhere : public MergeFixture {};

TEST_F(PieceRestElsewhere, IntersectEndsThePieceBeforeTheNextLineOfItsInput) {
  const MergeResult r =
      Merge(Mode::Intersect, "1:a\n3 10\n" + kPieceOf5 + "\n7 10\n", "2:b\n3 10\n5 10\n7 10\n");
  EXPECT_EQ(r.output, Crlf("2:b\n3 10\n" + kPieceOf5 + "\n7 10\n"));
  EXPECT_EQ(r.logFile, Crlf("The following k's were dropped.\n5 file 1\n"));
}

TEST_F(PieceRestElsewhere, NotIntersectEndsThePieceInBothOutputs) {
  // The rest of input 2's long line (k 5 again) is matched; the piece itself went to the log file.
  const MergeResult r = Merge(Mode::NotIntersect, "1:a\n3 10\n5 10\n7 10\n",
                              "2:b\n3 10\n4 10 " + std::string(384, 'z') + "5 10\n6 10\n");
  EXPECT_EQ(r.output, Crlf("2:b\n3 10\n5 10\n"));
  EXPECT_EQ(r.logFile,
            Crlf("The following k's were dropped.\n4 10 " + std::string(384, 'z') + "\n6 10\n7 10\n"));
}

}  // namespace
}  // namespace kelvara::testing
