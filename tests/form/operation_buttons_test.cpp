// What the form adds to the file operations that its buttons run on the worker: the fields each button
// reads by control id (the radio buttons and the number fields among them), the boxes an operation's
// alert and question become, and the activity log as the window shows it once the run has ended.
// What the operations themselves say and write is tested on plain calls, in tests/merge and
// tests/operation.
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "support/fake_form.h"
#include "support/scratch_dir.h"

namespace kelvara {
namespace {

using testing::FakeForm;
using testing::FileExists;
using testing::ReadAll;
using testing::ScratchDir;
using Lines = std::vector<std::string>;

// Lines "k 10\r\n" for k = first, first + 1, ... (count lines).
std::string KLines(int first, int count) {
  std::string text;
  for (int k = first; k < first + count; ++k) text += std::to_string(k) + " 10\r\n";
  return text;
}

class ButtonTest : public ::testing::Test {
 protected:
  void Press(void (CKelvaraView::*handler)()) {
    form.lines.clear();
    form.boxes.clear();
    (view.*handler)();
    form.Finish(view);
  }

  FakeForm form;
  CKelvaraView view{form};
  ScratchDir dir;
};

struct ButtonCase {
  const char* name;
  void (CKelvaraView::*handler)();
  int inputId;                             // the field of the (first) input
  int outputId;                            // the field of the output
  std::map<int, std::string> otherFields;  // file names in the scratch folder (with a '.'), or texts
};

void PrintTo(const ButtonCase& c, std::ostream* os) { *os << c.name; }

class EveryButton : public ButtonTest, public ::testing::WithParamInterface<ButtonCase> {
 protected:
  void SetUp() override {
    const ButtonCase& c = GetParam();
    dir.Write("in1.txt", "5:a\r\n10 10\r\n");
    dir.Write("in2.txt", "5:b\r\n10 10\r\n");
    form.texts[c.inputId] = dir / "in1.txt";
    form.texts[c.outputId] = out;
    for (const auto& [id, text] : c.otherFields) {
      form.texts[id] = text.find('.') != std::string::npos ? dir / text : text;
    }
    form.checks[IDC_KEEP_LARGER_P] = true;
  }

  const std::string out = dir / "out.txt";
};

TEST_P(EveryButton, AnAlertIsAPlainBoxAndTheSameLine) {
  const ButtonCase& c = GetParam();
  form.texts[c.inputId] = dir / "missing.txt";
  Press(c.handler);
  const std::string text = dir / "missing.txt" + " - Vantrel input file 1 does not exist.";
  ASSERT_EQ(form.boxes.size(), 1u);
  EXPECT_EQ(form.boxes[0].text, text);
  EXPECT_EQ(form.boxes[0].caption, "");
  EXPECT_EQ(form.boxes[0].buttons, MessageButtons::Ok);
  EXPECT_EQ(form.boxes[0].icon, MessageIcon::None);
  EXPECT_EQ(form.lines, Lines{text});
  EXPECT_FALSE(view.IsBusy());
}

TEST_P(EveryButton, TheOverwriteQuestionIsAQueryBoxWhoseAnswerTheOperationGets) {
  const ButtonCase& c = GetParam();
  dir.Write("out.txt", "old output");
  form.overwriteAnswer = MessageAnswer::No;
  Press(c.handler);
  ASSERT_EQ(form.boxes.size(), 1u);
  EXPECT_EQ(form.boxes[0].text, "File " + out + " already exists, overwrite it?");
  EXPECT_EQ(form.boxes[0].caption, "Query");
  EXPECT_EQ(form.boxes[0].buttons, MessageButtons::YesNo);
  EXPECT_EQ(form.boxes[0].icon, MessageIcon::Question);
  EXPECT_EQ(form.lines, Lines{"Merge aborted."});
  EXPECT_EQ(ReadAll(out), "old output");
  EXPECT_NE(view.GetRunOutcome(), RunOutcome::Completed);

  form.overwriteAnswer = MessageAnswer::Yes;
  Press(c.handler);
  EXPECT_EQ(form.boxes.size(), 1u);
  EXPECT_NE(ReadAll(out), "old output");
  EXPECT_EQ(view.GetRunOutcome(), RunOutcome::Completed);
  EXPECT_FALSE(view.HasLoggedError());
}

INSTANTIATE_TEST_SUITE_P(
    FileOperations, EveryButton,
    ::testing::Values(
        ButtonCase{"Union", &CKelvaraView::OnUnion, IDC_INFILE1, IDC_OUTFILE, {{IDC_INFILE2, "in2.txt"}}},
        ButtonCase{"Intersect",
                   &CKelvaraView::OnIntersect,
                   IDC_INFILE1,
                   IDC_OUTFILE,
                   {{IDC_INFILE2, "in2.txt"}, {IDC_LOGFILE, "dropped.txt"}}},
        ButtonCase{"NotIntersect",
                   &CKelvaraView::OnNotIntersect,
                   IDC_INFILE1,
                   IDC_OUTFILE,
                   {{IDC_INFILE2, "in2.txt"}, {IDC_LOGFILE, "dropped.txt"}}},
        ButtonCase{
            "SetNewP", &CKelvaraView::OnSetNewP, IDC_SPLIT_INFILE, IDC_SPLIT_OUTFILE, {{IDC_NEW_P, "9"}}},
        ButtonCase{"ExtractK",
                   &CKelvaraView::OnExtractK,
                   IDC_SPLIT_INFILE,
                   IDC_SPLIT_OUTFILE,
                   {{IDC_LOWER_K, "0"}, {IDC_UPPER_K, "100"}}}),
    [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

// --- The merges' fields ----------------------------------------------------------------------------

class MergeFields : public ButtonTest {
 protected:
  void SetUp() override {
    form.texts[IDC_INFILE1] = dir.Write("in1.txt", "10:a\r\n10 10\r\n");
    form.texts[IDC_INFILE2] = dir.Write("in2.txt", "20:b\r\n10 10\r\n");
    form.texts[IDC_OUTFILE] = dir / "out.txt";
    form.texts[IDC_LOGFILE] = dir / "dropped.txt";
  }
};

TEST_F(MergeFields, ThePChoiceIsTheKeepLargerRadioAlone) {
  struct Radios {
    bool larger;
    bool smaller;  // never consulted
    const char* header;
  };
  for (const Radios& radios : {Radios{true, false, "20:b"}, Radios{false, true, "10:a"},
                               Radios{true, true, "20:b"}, Radios{false, false, "10:a"}}) {
    form.checks[IDC_KEEP_LARGER_P] = radios.larger;
    form.checks[IDC_KEEP_SMALLER_P] = radios.smaller;
    Press(&CKelvaraView::OnUnion);
    EXPECT_EQ(ReadAll(dir / "out.txt"), std::string(radios.header) + "\r\n10 10\r\n")
        << radios.larger << radios.smaller;
  }
}

TEST_F(MergeFields, OnlyTheIntersectionsReadTheActivityLogFileField) {
  Press(&CKelvaraView::OnUnion);
  EXPECT_EQ(form.reads[IDC_LOGFILE], 0);
  EXPECT_FALSE(FileExists(dir / "dropped.txt"));
  for (auto handler : {&CKelvaraView::OnIntersect, &CKelvaraView::OnNotIntersect}) {
    form.reads.clear();
    Press(handler);
    EXPECT_EQ(form.reads[IDC_LOGFILE], 1);
    EXPECT_TRUE(FileExists(dir / "dropped.txt"));
  }
}

// --- The number fields -------------------------------------------------------------------------------

// Each number field is read as the leading number of its text: 0 when there is none, saturated past
// 64 bits, never refused.
TEST_F(ButtonTest, NewPIsTheLeadingNumberOfItsField) {
  form.texts[IDC_SPLIT_INFILE] = dir.Write("in.txt", "12:rest\r\n3 10\r\n");
  form.texts[IDC_SPLIT_OUTFILE] = dir / "out.txt";
  struct Field {
    const char* text;
    const char* header;
  };
  for (const Field& field :
       {Field{"", "0:rest"}, Field{"abc", "0:rest"}, Field{"  +42 and more", "42:rest"},
        Field{"-5", "-5:rest"}, Field{"99999999999999999999", "9223372036854775807:rest"},
        Field{"-99999999999999999999", "-9223372036854775808:rest"}}) {
    form.texts[IDC_NEW_P] = field.text;
    Press(&CKelvaraView::OnSetNewP);
    EXPECT_EQ(ReadAll(dir / "out.txt"), std::string(field.header) + "\r\n3 10\r\n") << field.text;
  }
}

TEST_F(ButtonTest, ExtractKBoundsAreTheLeadingNumbersOfTheirFields) {
  form.texts[IDC_SPLIT_INFILE] = dir.Write("in.txt", "1:h\r\n-6 100\r\n-5 100\r\n0 100\r\n1 100\r\n");
  form.texts[IDC_SPLIT_OUTFILE] = dir / "out.txt";
  struct Bounds {
    const char* lower;
    const char* upper;
    const char* kept;
  };
  for (const Bounds& bounds : {Bounds{"", "", "0 100\r\n"}, Bounds{"-5xyz", "abc", "-5 100\r\n0 100\r\n"},
                               Bounds{" -6", "+1 and more", "-6 100\r\n-5 100\r\n0 100\r\n1 100\r\n"}}) {
    form.texts[IDC_LOWER_K] = bounds.lower;
    form.texts[IDC_UPPER_K] = bounds.upper;
    Press(&CKelvaraView::OnExtractK);
    EXPECT_EQ(ReadAll(dir / "out.txt"), std::string("1:h\r\n") + bounds.kept)
        << bounds.lower << "," << bounds.upper;
  }
}

// --- The activity log after a run on the worker -------------------------------------------------------

// The lines posted by the worker and the snapshots and progress lines it hands to the UI thread keep
// their order: the log ends with the last progress line under the lines above it, and the closing line.
TEST_F(ButtonTest, TheLogKeepsTheLatestProgressLineInItsPlace) {
  const std::string lines = KLines(1, 250000);
  form.texts[IDC_INFILE1] = dir.Write("in1.txt", "5:a\r\n" + lines);
  form.texts[IDC_INFILE2] = dir.Write("in2.txt", "5:b\r\n" + lines);
  form.texts[IDC_OUTFILE] = dir / "out.txt";
  form.checks[IDC_KEEP_LARGER_P] = true;
  Press(&CKelvaraView::OnUnion);
  EXPECT_EQ(view.GetActivityText(),
            "Merging Vantrel input files by union.\r\nUsing p=5 from file 1, 5:a\r\n"
            "Processed 200000 input lines.\r\nMerge union done.");
  EXPECT_EQ(form.progress, (Lines{"Processed 100000 input lines.", "Processed 200000 input lines."}));
}

TEST_F(ButtonTest, ErrorLinesStayAboveTheProgressLine) {
  // Input 1 holds two k's above the limit (at n 11, so they leave the order alone), one before step
  // 100000 and one between steps 100000 and 200000.
  const std::string bad = "3000000000000000 11\r\n";
  form.texts[IDC_INFILE1] =
      dir.Write("in1.txt", "5:a\r\n1 10\r\n" + bad + KLines(2, 149999) + bad + KLines(150001, 100000));
  form.texts[IDC_INFILE2] = dir.Write("in2.txt", "5:b\r\n1 10\r\n" + KLines(2, 249999));
  form.texts[IDC_OUTFILE] = dir / "out.txt";
  form.texts[IDC_LOGFILE] = dir / "dropped.txt";
  form.checks[IDC_KEEP_LARGER_P] = true;
  Press(&CKelvaraView::OnIntersect);
  const std::string error = "*E* Invalid i64k1 in line 3000000000000000 11\n.";
  EXPECT_EQ(view.GetActivityText(),
            "Merging Vantrel input files by intersection.\r\nUsing p=5 from file 1, 5:a\r\n" + error +
                "\r\nProcessed 100000 input lines.\r\n" + error +
                "\r\nProcessed 200000 input lines.\r\n"
                "Merge done, 0 Ks removed File 1, 0 Ks removed file 2");
  EXPECT_TRUE(view.HasLoggedError());
}

}  // namespace
}  // namespace kelvara
