// The Windows program driven from outside, by messages, as a user drives it: the merges, the jobs and
// their busy rules, and the shell around the form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app-win32/resource.h"
#include "form/control_ids.h"
#include "pipe_sink.h"
#include "support/scratch_dir.h"
#include "window_driver.h"

namespace kelvara::testing {
namespace {

const std::string kBusyText =
    "Please wait until the current operation is completed (or aborted) before continuing";

// A started program and a scratch folder for its files.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(program.Started()) << "kelvara.exe showed no form"; }
  // Waits until the log reads `expected`; on failure the assertion shows what it read.
  void ExpectLog(const std::string& expected) {
    WaitUntil([&] { return program.Log() == expected; });
    EXPECT_EQ(program.Log(), expected);
  }

  ScratchDir dir;
  RunningProgram program;
};

// --- The form at start and the merges -----------------------------------------------------------

using FormTest = ProgramTest;

TEST_F(FormTest, StartsUntitledWithTheBannerAndTheLargerPSelected) {
  EXPECT_EQ(program.Caption(), "Untitled - Kelvara");
  EXPECT_EQ(program.Log(), "Kelvara Build 105");
  EXPECT_TRUE(program.Checked(IDC_KEEP_LARGER_P));
  EXPECT_FALSE(program.Checked(IDC_KEEP_SMALLER_P));
  EXPECT_FALSE(program.Checked(IDC_NO_NORMALIZE));
}

TEST_F(FormTest, UnionOfTypedPathsWritesTheMergedFile) {
  const std::string one = dir.Write("one.txt", "12345:first\r\n10 7\r\n20 7\r\n30 7\r\n");
  const std::string two = dir.Write("two.txt", "999:second\r\n15 7\r\n20 7\r\n40 7\r\n");
  program.Type(IDC_INFILE1, one);
  program.Type(IDC_INFILE2, two);
  program.Type(IDC_OUTFILE, dir / "out.txt");
  program.Click(IDC_UNION);

  WaitUntil([&] { return program.Log().ends_with("Merge union done."); });
  const std::string log = program.Log();
  EXPECT_TRUE(log.starts_with("Merging Vantrel input files by union.\r\nUsing p=12345 from file 1, ")) << log;
  EXPECT_TRUE(log.ends_with("\r\nMerge union done.")) << log;
  EXPECT_EQ(ReadAll(dir / "out.txt"), "12345:first\r\n10 7\r\n15 7\r\n20 7\r\n30 7\r\n40 7\r\n");
}

// The log box shows what the view's log holds also when a progress line rolls it back.
TEST_F(FormTest, ProgressLineReplacesTheEarlierOneInTheBox) {
  std::string lines;
  for (int k = 1; k <= 250000; ++k) lines += std::to_string(k) + " 1\r\n";
  program.Type(IDC_INFILE1, dir.Write("one.txt", "5:a\r\n" + lines));
  program.Type(IDC_INFILE2, dir.Write("two.txt", "5:b\r\n" + lines));
  program.Type(IDC_OUTFILE, dir / "out.txt");
  program.Click(IDC_UNION);
  ExpectLog(
      "Merging Vantrel input files by union.\r\nUsing p=5 from file 1, 5:a\r\nProcessed 200000 input "
      "lines.\r\n"
      "Merge union done.");
}

// A Choose button puts the chosen path into its edit; a cancelled dialog shows the cancellation box
// and leaves the edit as it was.
struct ChooseCase {
  const char* name;
  int button;
  int edit;
  const char* dialogCaption;
  bool cancel;
};

// Types `name` into the file name box of the explorer-style dialog, as a user would, and presses OK.
void AnswerFileDialog(const Box& dialog, const std::string& name) {
  HWND box = GetDlgItem(dialog.window, 0x047C);
  ASSERT_NE(box, nullptr);
  const std::wstring wide = os::win32::Wide(name);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()), SMTO_NORMAL, 30000,
                      &ignored);
  ASSERT_TRUE(RunningProgram::Answer(dialog, IDOK));
}

class ChooseTest : public ProgramTest, public ::testing::WithParamInterface<ChooseCase> {};

TEST_P(ChooseTest, PathReachesTheEditOrTheCancellationIsShown) {
  const ChooseCase& c = GetParam();
  const std::string path = c.cancel ? std::string("typed before") : dir.Write("chosen.txt", "1:x\r\n");
  if (c.cancel) program.Type(c.edit, path);
  program.Click(c.button);
  const Box dialog = program.WaitForBox(c.dialogCaption);
  ASSERT_NE(dialog.window, nullptr);
  if (c.cancel) {
    ASSERT_TRUE(RunningProgram::Answer(dialog, IDCANCEL));
    const Box box = program.WaitForBox("Exit");
    ASSERT_NE(box.window, nullptr);
    EXPECT_EQ(box.text, "File selection has been cancelled.");
    ASSERT_TRUE(RunningProgram::Answer(box, IDOK));
  } else {
    ASSERT_NO_FATAL_FAILURE(AnswerFileDialog(dialog, path));
  }
  WaitUntil([&] { return TextOf(program.Control(c.edit)) == path; });
  EXPECT_EQ(TextOf(program.Control(c.edit)), path);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, ChooseTest,
    ::testing::Values(ChooseCase{"OpenChosen", IDC_CHOOSE_INFILE1, IDC_INFILE1, "Open", false},
                      ChooseCase{"SaveChosen", IDC_CHOOSE_OUTFILE, IDC_OUTFILE, "Save As", false},
                      ChooseCase{"OpenCancelled", IDC_CHOOSE_SPLIT_INFILE, IDC_SPLIT_INFILE, "Open", true},
                      ChooseCase{"SaveCancelled", IDC_CHOOSE_LOGFILE, IDC_LOGFILE, "Save As", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A Choose dialog opens in the folder of its field's path, else where the last choice of its kind was
// made: a bare name typed into the dialog is taken in the folder the dialog opened in.
TEST_F(ProgramTest, ChooseOpensInTheFolderOfTheFieldsPathElseTheLastOne) {
  const std::filesystem::path typed = dir.path() / "typed";
  std::filesystem::create_directory(typed);
  const struct {
    int button, edit;
    std::string field, chosen;
  } steps[] = {
      {IDC_CHOOSE_OUTFILE, IDC_OUTFILE, (typed / "out.txt").string(), (typed / "chosen.txt").string()},
      // The field names no existing folder: the dialog opens where the output was chosen.
      {IDC_CHOOSE_LOGFILE, IDC_LOGFILE, (dir.path() / "no such folder" / "log.txt").string(),
       (typed / "log.txt").string()},
  };
  for (const auto& step : steps) {
    program.Type(step.edit, step.field);
    program.Click(step.button);
    const Box dialog = program.WaitForBox("Save As");
    ASSERT_NE(dialog.window, nullptr);
    ASSERT_NO_FATAL_FAILURE(AnswerFileDialog(dialog, std::filesystem::path(step.chosen).filename().string()));
    WaitUntil([&] { return TextOf(program.Control(step.edit)) == step.chosen; });
    EXPECT_EQ(TextOf(program.Control(step.edit)), step.chosen);
  }
}

// The overwrite question: only Yes writes over the existing output.
struct OverwriteCase {
  const char* name;
  int answer;
  const char* lastLine;
  bool outputKept;
};

class OverwriteTest : public ProgramTest, public ::testing::WithParamInterface<OverwriteCase> {};

TEST_P(OverwriteTest, QueryDecidesWhetherTheOutputIsWritten) {
  const OverwriteCase& c = GetParam();
  program.Type(IDC_INFILE1, dir.Write("one.txt", "5:a\r\n3 10\r\n"));
  program.Type(IDC_INFILE2, dir.Write("two.txt", "5:b\r\n7 10\r\n"));
  const std::string out = dir.Write("out.txt", "keep me\r\n");
  program.Type(IDC_OUTFILE, out);
  program.Click(IDC_UNION);

  const Box query = program.WaitForBox("Query");
  ASSERT_NE(query.window, nullptr);
  EXPECT_EQ(query.text, "File " + out + " already exists, overwrite it?");
  ASSERT_TRUE(RunningProgram::Answer(query, c.answer));
  WaitUntil([&] { return program.Log().ends_with(c.lastLine); });
  EXPECT_TRUE(program.Log().ends_with(c.lastLine)) << program.Log();
  if (c.answer == IDNO) {
    EXPECT_EQ(program.Log(), "Merge aborted.");
  }
  EXPECT_EQ(ReadAll(out) == "keep me\r\n", c.outputKept);
}

INSTANTIATE_TEST_SUITE_P(Answers, OverwriteTest,
                         ::testing::Values(OverwriteCase{"No", IDNO, "Merge aborted.", true},
                                           OverwriteCase{"Yes", IDYES, "Merge union done.", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The jobs -----------------------------------------------------------------------------------

class JobTest : public ProgramTest {
 protected:
  // A Vantrel file of `lines` rising k lines after its header.
  std::string WriteVantrel(const char* name, int lines) {
    std::string content = "1000003:Vantrel test file\r\n";
    content.reserve(static_cast<size_t>(lines) * 12);
    for (int i = 0; i < lines; ++i) content += std::to_string(2 * i + 1) + " 30\r\n";
    original = content;
    return dir.Write(name, content);
  }
  // Starts a compression into a held pipe: it cannot end before the test drains the pipe, however
  // busy the machine. Its k's rise by uneven steps, so that the stored text does not shrink to a few
  // bytes and fills the pipe's buffer early.
  std::string StartHeldCompression() {
    std::string content = "1000003:Vantrel test file\r\n";
    uint64_t k = 1;
    uint32_t step = 12345;
    for (int i = 0; i < 200'000; ++i) {
      step = step * 1103515245u + 12345u;
      k += 2 + 2 * ((step >> 16) % 5000);
      content += std::to_string(k) + " 30\r\n";
    }
    const std::string input = dir.Write("long.txt", content);
    EXPECT_TRUE(sink.Ready());
    program.Type(IDC_INFILE1, input);
    program.Type(IDC_OUTFILE, sink.Path());
    program.Click(IDC_COMPRESS);
    WaitUntil([&] { return program.Log() == "Compression started " + input; });
    return input;
  }

  std::string original;
  PipeSink sink;  // drained before the program is closed
};

TEST_F(JobTest, CompressThenExpandGivesBackTheFileAndPostsEveryLine) {
  const std::string input = WriteVantrel("input.txt", 5000);
  const std::string packed = dir / "input.kvc";
  const std::string expanded = dir / "expanded.txt";
  program.Type(IDC_INFILE1, input);
  program.Type(IDC_OUTFILE, packed);
  program.Click(IDC_COMPRESS);
  ExpectLog("Compression started " + input + "\r\n5001 lines processed\r\nCompression finished " + input);

  program.Type(IDC_INFILE1, packed);
  program.Type(IDC_OUTFILE, expanded);
  program.Click(IDC_EXPAND);
  ExpectLog("Expansion started " + packed + "\r\n5001 lines processed\r\nExpansion finished " + packed);
  EXPECT_EQ(ReadAll(expanded), original);
}

TEST_F(JobTest, AbortStopsACompression) {
  const std::string input = StartHeldCompression();
  ASSERT_EQ(program.Log(), "Compression started " + input);
  // Handled before the pipe lets the job go on.
  program.ClickAndWait(IDC_ABORT);
  sink.Drain();
  WaitUntil([&] { return program.Log().ends_with("Compression finished " + input); });
  const std::string log = program.Log();
  EXPECT_TRUE(log.starts_with("Compression started " + input + "\r\nCompression aborted\r\n")) << log;
  EXPECT_TRUE(log.ends_with("Compression finished " + input)) << log;
  EXPECT_NE(log.find(" lines processed\r\n"), std::string::npos) << log;
}

// Abort of each kind of file operation held on a pipe it writes (its output, or the activity log file
// of the intersections): the run goes on only once the pipe is drained, then stops; it removes the
// regular output it was writing, never the pipe, the inputs, or a file named in a field it does not
// use.
struct HeldCase {
  const char* name;
  int button;
  std::map<int, std::string> fields;  // names of scratch files, "held" for the pipe, or texts
  const char* removed;                // the output the run removes, or none
};

class HeldRunTest : public JobTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldRunTest, AbortRemovesOnlyTheRunsOwnOutput) {
  const HeldCase& c = GetParam();
  std::string odd = "5:a\r\n";
  std::string even = "5:b\r\n";
  for (int i = 0; i < 300000; ++i) {
    odd += std::to_string(2 * i + 1) + " 20\r\n";
    even += std::to_string(2 * i + 2) + " 20\r\n";
  }
  dir.Write("odd.txt", odd);
  dir.Write("even.txt", even);
  dir.Write("bystander.txt", "not the run's\r\n");
  ASSERT_TRUE(sink.Ready());
  for (const auto& [id, text] : c.fields) {
    program.Type(id, text == "held" ? sink.Path() : text.find('.') != std::string::npos ? dir / text : text);
  }
  program.Click(c.button);
  // Handled after the button: the run is going, and the window answers.
  program.Click(IDC_EXIT);
  const Box box = program.WaitForBox("Kelvara");
  ASSERT_NE(box.window, nullptr);
  EXPECT_EQ(box.text, kBusyText);
  ASSERT_TRUE(RunningProgram::Answer(box, IDOK));

  program.ClickAndWait(IDC_ABORT);
  sink.Drain();
  if (c.removed != nullptr) {
    const std::string line = "Aborted; removed " + (dir / c.removed);
    EXPECT_TRUE(WaitUntil([&] { return program.Log().ends_with(line); })) << program.Log();
    // One line for the one file it removed, after no closing line.
    const std::string log = program.Log();
    EXPECT_EQ(log.find("Aborted; "), log.rfind("Aborted; ")) << log;
    EXPECT_EQ(log.find("Merge done"), std::string::npos) << log;
  }
  EXPECT_TRUE(program.ExitOnceIdle());
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    left.push_back(entry.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"bystander.txt", "even.txt", "odd.txt"}));
  EXPECT_EQ(ReadAll(dir / "bystander.txt"), "not the run's\r\n");
  EXPECT_EQ(ReadAll(dir / "odd.txt"), odd);
  EXPECT_EQ(ReadAll(dir / "even.txt"), even);
}

INSTANTIATE_TEST_SUITE_P(EveryFileOperation, HeldRunTest,
                         ::testing::Values(HeldCase{"Union",
                                                    IDC_UNION,
                                                    {{IDC_INFILE1, "odd.txt"},
                                                     {IDC_INFILE2, "even.txt"},
                                                     {IDC_OUTFILE, "held"},
                                                     {IDC_LOGFILE, "bystander.txt"}},
                                                    nullptr},
                                           HeldCase{"Intersect",
                                                    IDC_INTERSECT,
                                                    {{IDC_INFILE1, "odd.txt"},
                                                     {IDC_INFILE2, "even.txt"},
                                                     {IDC_OUTFILE, "out.txt"},
                                                     {IDC_LOGFILE, "held"}},
                                                    "out.txt"},
                                           HeldCase{"NotIntersect",
                                                    IDC_NOT_INTERSECT,
                                                    {{IDC_INFILE1, "odd.txt"},
                                                     {IDC_INFILE2, "even.txt"},
                                                     {IDC_OUTFILE, "out.txt"},
                                                     {IDC_LOGFILE, "held"}},
                                                    "out.txt"},
                                           HeldCase{"SetNewP",
                                                    IDC_SET_NEW_P,
                                                    {{IDC_SPLIT_INFILE, "odd.txt"},
                                                     {IDC_SPLIT_OUTFILE, "held"},
                                                     {IDC_NEW_P, "9"},
                                                     {IDC_OUTFILE, "bystander.txt"}},
                                                    nullptr},
                                           HeldCase{"ExtractK",
                                                    IDC_EXTRACT_K,
                                                    {{IDC_SPLIT_INFILE, "odd.txt"},
                                                     {IDC_SPLIT_OUTFILE, "held"},
                                                     {IDC_LOWER_K, "0"},
                                                     {IDC_UPPER_K, "99999999"},
                                                     {IDC_OUTFILE, "bystander.txt"}},
                                                    nullptr}),
                         [](const auto& info) { return std::string(info.param.name); });

// Each way of asking to exit or to start another job while one runs is refused with the busy box;
// the program goes on and the job's log is untouched.
struct Refusal {
  const char* name;
  std::function<void(const RunningProgram&)> ask;
};

class BusyTest : public JobTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(BusyTest, RefusedWithTheBusyBox) {
  const std::string input = StartHeldCompression();
  ASSERT_EQ(program.Log(), "Compression started " + input);
  GetParam().ask(program);
  const Box box = program.WaitForBox("Kelvara");
  ASSERT_NE(box.window, nullptr);
  EXPECT_EQ(box.text, kBusyText);
  ASSERT_TRUE(RunningProgram::Answer(box, IDOK));
  EXPECT_TRUE(program.Running());
  EXPECT_TRUE(program.Log().starts_with("Compression started " + input)) << program.Log();

  program.ClickAndWait(IDC_ABORT);
  sink.Drain();
  WaitUntil([&] { return program.Log().ends_with("Compression finished " + input); });
}

INSTANTIATE_TEST_SUITE_P(
    WhileAJobRuns, BusyTest,
    ::testing::Values(
        Refusal{"ExitButton", [](const RunningProgram& p) { p.Click(IDC_EXIT); }},
        Refusal{"CloseBox", [](const RunningProgram& p) { PostMessageW(p.Frame(), WM_CLOSE, 0, 0); }},
        Refusal{"FileExit",
                [](const RunningProgram& p) { PostMessageW(p.Frame(), WM_COMMAND, ID_APP_EXIT, 0); }},
        Refusal{"Compress", [](const RunningProgram& p) { p.Click(IDC_COMPRESS); }},
        Refusal{"Expand", [](const RunningProgram& p) { p.Click(IDC_EXPAND); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The shell ----------------------------------------------------------------------------------

using ShellTest = ProgramTest;

// Presses the keys of `chord` in order and releases them in reverse, in the program's window.
void PressChord(const RunningProgram& program, std::initializer_list<WORD> chord) {
  SetForegroundWindow(program.Frame());
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == program.Frame(); }));
  std::vector<INPUT> keys;
  for (WORD key : chord) keys.push_back(INPUT{INPUT_KEYBOARD, {.ki = {key, 0, 0, 0, 0}}});
  for (auto key = std::rbegin(chord); key != std::rend(chord); ++key) {
    keys.push_back(INPUT{INPUT_KEYBOARD, {.ki = {*key, 0, KEYEVENTF_KEYUP, 0, 0}}});
  }
  ASSERT_EQ(SendInput(static_cast<UINT>(keys.size()), keys.data(), sizeof(INPUT)), keys.size());
}

TEST_F(ShellTest, CtrlNSelectsTheLargerPAgainAndAppendsTheBanner) {
  program.Click(IDC_KEEP_SMALLER_P);
  ASSERT_TRUE(WaitUntil([&] { return program.Checked(IDC_KEEP_SMALLER_P); }));
  PressChord(program, {VK_CONTROL, 'N'});
  ExpectLog("Kelvara Build 105\r\nKelvara Build 105");
  EXPECT_TRUE(program.Checked(IDC_KEEP_LARGER_P));
  EXPECT_FALSE(program.Checked(IDC_KEEP_SMALLER_P));
  EXPECT_EQ(program.Caption(), "Untitled - Kelvara");
}

// The edit keys of the accelerator table reach the focused edit (the first, at start): cut, undo of
// the cut, cut again by the other key, paste.
TEST_F(ShellTest, EditKeysReachTheFocusedEdit) {
  const auto text = [&] { return TextOf(program.Control(IDC_INFILE1)); };
  const auto selectAll = [&] {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(program.Control(IDC_INFILE1), EM_SETSEL, 0, -1, SMTO_NORMAL, 30000, &ignored);
  };
  program.Type(IDC_INFILE1, "some path");
  selectAll();
  PressChord(program, {VK_CONTROL, 'X'});
  ASSERT_TRUE(WaitUntil([&] { return text().empty(); })) << text();
  PressChord(program, {VK_MENU, VK_BACK});
  ASSERT_TRUE(WaitUntil([&] { return text() == "some path"; })) << text();
  selectAll();
  PressChord(program, {VK_SHIFT, VK_DELETE});
  ASSERT_TRUE(WaitUntil([&] { return text().empty(); })) << text();
  PressChord(program, {VK_CONTROL, 'V'});
  EXPECT_TRUE(WaitUntil([&] { return text() == "some path"; })) << text();
}

// A window smaller than the form scrolls it; New fits the window to the form only by shrinking it.
TEST_F(ShellTest, SmallWindowScrollsTheFormAndNewShrinksALargeOne) {
  const auto clientOf = [&] {
    RECT client{};
    GetClientRect(program.Frame(), &client);
    return client;
  };
  const auto formRect = [&] {  // in the frame's client coordinates
    RECT form{};
    GetWindowRect(program.Form(), &form);
    MapWindowPoints(HWND_DESKTOP, program.Frame(), reinterpret_cast<POINT*>(&form), 2);
    return form;
  };
  const auto style = [&] { return GetWindowLongW(program.Frame(), GWL_STYLE); };
  const RECT fitted = clientOf();
  const RECT form = formRect();
  EXPECT_EQ(fitted.right, form.right - form.left);
  EXPECT_EQ(fitted.bottom, form.bottom - form.top);

  SetWindowPos(program.Frame(), nullptr, 0, 0, 300, 300, SWP_NOMOVE | SWP_NOZORDER);
  ASSERT_TRUE(WaitUntil([&] { return (style() & WS_VSCROLL) && (style() & WS_HSCROLL); }));
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(program.Frame(), WM_VSCROLL, SB_BOTTOM, 0, SMTO_NORMAL, 30000, &ignored);
  SendMessageTimeoutW(program.Frame(), WM_HSCROLL, SB_BOTTOM, 0, SMTO_NORMAL, 30000, &ignored);
  EXPECT_EQ(formRect().bottom, clientOf().bottom);
  EXPECT_EQ(formRect().right, clientOf().right);

  // New keeps a window smaller than the form as it is.
  PostMessageW(program.Frame(), WM_COMMAND, ID_FILE_NEW, 0);
  ExpectLog("Kelvara Build 105\r\nKelvara Build 105");
  RECT window{};
  GetWindowRect(program.Frame(), &window);
  EXPECT_EQ(window.right - window.left, 300);
  EXPECT_EQ(window.bottom - window.top, 300);

  // A window larger than the form shows it whole, and New shrinks it around the form.
  SetWindowPos(program.Frame(), nullptr, 0, 0, 1000, 1000, SWP_NOMOVE | SWP_NOZORDER);
  ASSERT_TRUE(WaitUntil([&] { return (style() & (WS_VSCROLL | WS_HSCROLL)) == 0; }));
  EXPECT_EQ(formRect().left, 0);
  EXPECT_EQ(formRect().top, 0);
  PostMessageW(program.Frame(), WM_COMMAND, ID_FILE_NEW, 0);
  ExpectLog("Kelvara Build 105\r\nKelvara Build 105\r\nKelvara Build 105");
  EXPECT_EQ(clientOf().right, fitted.right);
  EXPECT_EQ(clientOf().bottom, fitted.bottom);
}

TEST_F(ShellTest, AboutBoxShowsTheVersionAndClosesWithOk) {
  PostMessageW(program.Frame(), WM_COMMAND, ID_APP_ABOUT, 0);
  const Box about = program.WaitForBox("About Kelvara");
  ASSERT_NE(about.window, nullptr);
  EXPECT_EQ(about.text, "Kelvara Version 1.05");
  HWND icon = GetWindow(about.window, GW_CHILD);
  ASSERT_TRUE(IsIconStatic(icon));
  DWORD_PTR shown = 0;
  SendMessageTimeoutW(icon, STM_GETICON, 0, 0, SMTO_NORMAL, 30000, &shown);
  EXPECT_NE(shown, 0u) << "icon 128 is not shown";
  EXPECT_EQ(TextOf(GetDlgItem(about.window, IDOK)), "OK");
  EXPECT_TRUE(RunningProgram::Answer(about, IDOK));
}

// --- Focus, the default button, and where boxes open ----------------------------------------------

// The control of the program that has the keyboard focus (read through the program's own thread).
HWND FocusOf(const RunningProgram& program) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  const DWORD thread = GetWindowThreadProcessId(program.Frame(), nullptr);
  return GetGUIThreadInfo(thread, &info) ? info.hwndFocus : nullptr;
}

bool IsDefaultButton(HWND button) {
  return (GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

POINT CentreOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The frame somewhere other than the middle of the screen, in front.
void MoveFrameAside(const RunningProgram& program) {
  SetWindowPos(program.Frame(), nullptr, 0, 0, 700, 560, SWP_NOZORDER);
  SetForegroundWindow(program.Frame());
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == program.Frame(); }));
}

using FocusTest = ProgramTest;

// After a question is answered the focus is back on the button that asked it: a key typed next goes
// there, not into the first path, whose text stays as it was.
TEST_F(FocusTest, AnsweredQuestionGivesTheFocusBackToTheButton) {
  MoveFrameAside(program);
  const std::string first = dir.Write("one.txt", "5:a\r\n3 10\r\n");
  program.Type(IDC_INFILE1, first);
  program.Type(IDC_INFILE2, dir.Write("two.txt", "5:b\r\n7 10\r\n"));
  program.Type(IDC_OUTFILE, dir.Write("out.txt", "keep me\r\n"));
  program.Click(IDC_UNION);
  const Box query = program.WaitForBox("Query");
  ASSERT_NE(query.window, nullptr);
  // The box opens over the window, not in the middle of the screen.
  const POINT box = CentreOf(query.window);
  const POINT frame = CentreOf(program.Frame());
  EXPECT_LE(std::abs(box.x - frame.x), 1) << box.x << " against the window's " << frame.x;
  EXPECT_LE(std::abs(box.y - frame.y), 1) << box.y << " against the window's " << frame.y;
  ASSERT_TRUE(RunningProgram::Answer(query, IDNO));
  ExpectLog("Merge aborted.");
  EXPECT_TRUE(WaitUntil([&] { return FocusOf(program) == program.Control(IDC_UNION); }))
      << "the focus is on control " << GetDlgCtrlID(FocusOf(program));
  PressChord(program, {'Q'});
  // Nothing to wait for when the key goes where it should: give it the time a typed key takes.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(TextOf(program.Control(IDC_INFILE1)), first);
}

// The about box opens over the window, and closing it gives the focus back where it was.
TEST_F(FocusTest, AboutBoxOpensOverTheWindowAndGivesTheFocusBack) {
  MoveFrameAside(program);
  program.Click(IDC_ABORT);  // nothing runs: the button only takes the focus
  ASSERT_TRUE(WaitUntil([&] { return FocusOf(program) == program.Control(IDC_ABORT); }));
  PostMessageW(program.Frame(), WM_COMMAND, ID_APP_ABOUT, 0);
  const Box about = program.WaitForBox("About Kelvara");
  ASSERT_NE(about.window, nullptr);
  const POINT box = CentreOf(about.window);
  const POINT frame = CentreOf(program.Frame());
  EXPECT_LE(std::abs(box.x - frame.x), 1) << box.x << " against the window's " << frame.x;
  EXPECT_LE(std::abs(box.y - frame.y), 1) << box.y << " against the window's " << frame.y;
  ASSERT_TRUE(RunningProgram::Answer(about, IDOK));
  EXPECT_TRUE(WaitUntil([&] { return FocusOf(program) == program.Control(IDC_ABORT); }))
      << "the focus is on control " << GetDlgCtrlID(FocusOf(program));
}

// The dark border of the default button goes with the focus: on a button reached by the keyboard, off
// again once a path is clicked.
TEST_F(FocusTest, DefaultButtonFollowsTheFocus) {
  MoveFrameAside(program);
  // As Tab does: the dialog manager moves the focus.
  PostMessageW(program.Form(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(program.Control(IDC_ABORT)), TRUE);
  ASSERT_TRUE(WaitUntil([&] { return FocusOf(program) == program.Control(IDC_ABORT); }));
  EXPECT_TRUE(WaitUntil([&] { return IsDefaultButton(program.Control(IDC_ABORT)); }));
  HWND edit = program.Control(IDC_INFILE2);
  PostMessageW(edit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
  PostMessageW(edit, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
  ASSERT_TRUE(WaitUntil([&] { return FocusOf(program) == edit; }));
  std::vector<int> defaults;
  WaitUntil([&] {
    defaults.clear();
    for (HWND child = GetWindow(program.Form(), GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      if (ClassOf(child) == L"Button" && IsDefaultButton(child)) defaults.push_back(GetDlgCtrlID(child));
    }
    return defaults.empty();
  });
  EXPECT_TRUE(defaults.empty()) << "default button left on control " << defaults.front();
}

// A file named on the command line is opened as Open does: nothing is read, the caption takes its
// name, and it is first in the recent-file list the program leaves in the registry.
TEST(OpenTest, FileOnTheCommandLineTitlesTheWindowAndEntersTheRecentFiles) {
  ScratchDir dir;
  const std::string file = dir.Write("notes.txt", "anything\r\n");
  RunningProgram program(L"\"" + os::win32::Wide(file) + L"\"");
  ASSERT_TRUE(program.Started());
  EXPECT_EQ(program.Caption(), "notes.txt - Kelvara");
  EXPECT_EQ(program.Log(), "Kelvara Build 105");
  ASSERT_EQ(program.Close(), 0);

  wchar_t entry[MAX_PATH] = {};
  DWORD size = sizeof entry;
  ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, L"Software\\Kelvara\\Kelvara\\Recent File List", L"File1",
                         RRF_RT_REG_SZ, nullptr, entry, &size),
            ERROR_SUCCESS);
  EXPECT_EQ(CompareStringOrdinal(entry, -1, os::win32::Wide(file).c_str(), -1, TRUE), CSTR_EQUAL)
      << os::win32::Utf8(entry, wcslen(entry));
}

// Open from the keyboard's command: the file dialog, then the same as a file on the command line, and
// the view's initial update again.
TEST_F(ShellTest, OpenTitlesTheWindowWithTheChosenFileAndAppendsTheBanner) {
  const std::string file = dir.Write("chosen.txt", "anything\r\n");
  PostMessageW(program.Frame(), WM_COMMAND, ID_FILE_OPEN, 0);
  const Box dialog = program.WaitForBox("Open");
  ASSERT_NE(dialog.window, nullptr);
  const std::wstring wide = os::win32::Wide(file);
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(GetDlgItem(dialog.window, 0x047C), WM_SETTEXT, 0,
                      reinterpret_cast<LPARAM>(wide.c_str()), SMTO_NORMAL, 30000, &ignored);
  ASSERT_TRUE(RunningProgram::Answer(dialog, IDOK));
  ExpectLog("Kelvara Build 105\r\nKelvara Build 105");
  EXPECT_EQ(program.Caption(), "chosen.txt - Kelvara");
  EXPECT_EQ(ReadAll(file), "anything\r\n");
}

}  // namespace
}  // namespace kelvara::testing
