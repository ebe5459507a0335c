// What both desktop programs decide alike: fitting the frame to the form, cutting the log box back to an
// earlier update, the recent-file list, New and Open, and the end of the view's work.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "form/messages.h"
#include "shell/desktop_command_line.h"
#include "shell/desktop_services.h"
#include "shell/dialog_folder.h"
#include "shell/document.h"
#include "shell/log_marks.h"
#include "shell/recent_file_list.h"
#include "shell/scroll_fit.h"
#include "support/fake_form.h"
#include "support/scratch_dir.h"

namespace kelvara::shell {
namespace {

struct FitCase {
  const char* name;
  Extent area, content;
  bool scrollsX, scrollsY;
  Extent shrink;
};

TEST(ScrollFit, ShrinksToTheFormAndScrollsWhereItCannotShowIt) {
  const Extent bars{17, 15};
  const FitCase cases[] = {
      {"larger both ways: shrinks to the form", {800, 900}, {480, 660}, false, false, {320, 240}},
      {"exactly the form", {480, 660}, {480, 660}, false, false, {0, 0}},
      {"too low: a vertical bar, and room for it kept", {800, 600}, {480, 660}, false, true, {303, 0}},
      {"too narrow: a horizontal bar", {400, 900}, {480, 660}, true, false, {0, 225}},
      {"too small both ways", {400, 600}, {480, 660}, true, true, {0, 0}},
      {"the vertical bar makes it too narrow", {490, 600}, {480, 660}, true, true, {0, 0}},
      {"the horizontal bar makes it too low", {400, 670}, {480, 660}, true, true, {0, 0}},
      {"wide enough beside the bar", {497, 600}, {480, 660}, false, true, {0, 0}},
  };
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ScrollFit fit = FitContent(c.area, c.content, bars);
    EXPECT_EQ(fit.scrollsX, c.scrollsX);
    EXPECT_EQ(fit.scrollsY, c.scrollsY);
    EXPECT_EQ(fit.shrink.width, c.shrink.width);
    EXPECT_EQ(fit.shrink.height, c.shrink.height);
  }
}

// The box counts characters, the view bytes: a roll-back cuts at the box position of the update that
// ended where the view's kept text ends.
TEST(LogMarks, CutsAtTheUpdateTheViewRollsBackTo) {
  LogMarks marks;
  EXPECT_EQ(marks.CutAt(0), 0u);
  marks.Mark(10, 8);   // banner
  marks.Mark(25, 20);  // snapshot taken here
  marks.Mark(40, 33);  // progress line 1
  EXPECT_EQ(marks.CutAt(25), 20u);
  marks.Mark(41, 34);  // progress line 2 replaces line 1
  EXPECT_EQ(marks.CutAt(25), 20u);
  marks.Mark(42, 35);
  EXPECT_EQ(marks.CutAt(42), 35u);  // nothing to cut: append after the last update
  EXPECT_EQ(marks.CutAt(10), 8u);
  EXPECT_EQ(marks.CutAt(0), 0u);  // a text set whole
  EXPECT_EQ(marks.CutAt(25), 0u);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

TEST(RecentFileList, NewestFirstWithoutRepeatsAtMostFour) {
  RecentFileList list;
  for (const char* path : {"a", "b", "c", "d", "e", "c"}) list.Add(path);
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"c", "e", "d", "b"}));
  list.Add("C");  // another file where letter case counts
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"C", "c", "e", "d"}));

  RecentFileList windows(&SameIgnoringCase);
  for (const char* path : {"a", "b", "A"}) windows.Add(path);
  EXPECT_EQ(windows.Entries(), (std::vector<std::string>{"A", "b"}));
}

TEST(RecentFileList, LoadSkipsEmptyAndRepeatedEntries) {
  RecentFileList list(&SameIgnoringCase);
  list.Add("stale");
  list.Load({"x", "", "X", "y", "z", "w", "v"});
  EXPECT_EQ(list.Entries(), (std::vector<std::string>{"x", "y", "z", "w"}));
  EXPECT_EQ(RecentFileList::EntryName(0), "File1");
  EXPECT_EQ(RecentFileList::EntryName(3), "File4");
}

class FakeHost : public DocumentHost {
 public:
  std::optional<OpenedFile> ProbeFile(const std::string& path, std::string& error) override {
    if (path.starts_with("missing")) {
      error = "No such file or directory";
      return std::nullopt;
    }
    return OpenedFile{"/full/" + path, path};
  }
  void SetCaption(const std::string& text) override { caption = text; }
  void ShowWarning(const std::string& text) override { warnings.push_back(text); }

  std::string caption;
  std::vector<std::string> warnings;
};

// New and Open: the caption, the recent files and the view's fresh start; a failed Open changes nothing
// but the warning it shows.
TEST(Document, NewAndOpenAndAFailedOpen) {
  testing::FakeForm form;
  CKelvaraView view(form);
  FakeHost host;
  RecentFileList recent;
  CKelvaraDoc doc(host, view, recent);

  doc.OnNewDocument();
  EXPECT_EQ(host.caption, "Untitled - Kelvara");
  EXPECT_EQ(view.GetActivityText(), text::kBanner);

  ASSERT_TRUE(doc.OnOpenDocument("in.txt"));
  EXPECT_EQ(host.caption, "in.txt - Kelvara");
  EXPECT_EQ(doc.GetPathName(), "/full/in.txt");
  EXPECT_EQ(recent.Entries(), std::vector<std::string>{"/full/in.txt"});
  EXPECT_EQ(view.GetActivityText(), std::string(text::kBanner) + "\r\n" + text::kBanner);

  const std::string before = view.GetActivityText();
  EXPECT_FALSE(doc.OnOpenDocument("missing.txt"));
  EXPECT_EQ(host.warnings,
            std::vector<std::string>{"Failed to open document.\nmissing.txt\nNo such file or directory"});
  EXPECT_EQ(host.caption, "in.txt - Kelvara");
  EXPECT_EQ(doc.GetTitle(), "in.txt");
  EXPECT_EQ(recent.Entries().size(), 1u);
  EXPECT_EQ(view.GetActivityText(), before);

  doc.OnNewDocument();
  EXPECT_EQ(doc.GetPathName(), "");
  EXPECT_EQ(host.caption, "Untitled - Kelvara");
}

// Desktop services over a recording form: posted lines wait in a queue until the test delivers them.
class TestServices : public DesktopFormServices {
 public:
  TestServices() : DesktopFormServices([this] { ++fits; }) {}
  ~TestServices() override { ShutDown(); }

  std::string GetControlText(int) override { return {}; }
  void SetControlText(int, const std::string&) override {}
  void UpdateLogText(size_t, std::string_view) override {}
  void RepaintControl(int) override {}
  bool IsButtonChecked(int) override { return false; }
  void SetButtonCheck(int, bool) override {}
  MessageAnswer ShowMessageBox(const std::string& text, const std::string&, MessageButtons,
                               MessageIcon) override {
    boxes.push_back(text);
    return MessageAnswer::Ok;
  }
  std::optional<std::string> ChooseFile(FileDialogKind, const std::string&) override { return std::nullopt; }
  void CloseMainWindow() override {}

  void DeliverAll() {
    std::deque<std::unique_ptr<std::string>> batch;
    {
      std::lock_guard lock(mutex);
      batch.swap(queue);
    }
    for (auto& line : batch) DeliverLogMessage(std::move(line));
  }
  size_t Queued() {
    std::lock_guard lock(mutex);
    return queue.size();
  }

  std::vector<std::string> boxes;
  int fits = 0;

 protected:
  bool QueueLogMessage(std::unique_ptr<std::string>& text) override {
    std::lock_guard lock(mutex);
    queue.push_back(std::move(text));
    return true;
  }
  void DropQueuedLogMessages() override {
    std::lock_guard lock(mutex);
    queue.clear();
  }

 private:
  std::mutex mutex;
  std::deque<std::unique_ptr<std::string>> queue;
};

struct RunningJob {
  CKelvaraView* view;
  TestServices* services;
};

// A job that runs until it is asked to stop, then says so and ends.
unsigned RunUntilAborted(void* argument) {
  auto* job = static_cast<RunningJob*>(argument);
  while (job->view->m_bAbort.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  job->view->PostLog("stopped");
  job->view->m_bBusy = 0;
  return 0;
}

TEST(DesktopServices, ClosingIsRefusedWhileAJobRunsAndShutdownStopsItFirst) {
  TestServices services;
  CKelvaraView view(services);
  services.AttachView(&view);
  EXPECT_TRUE(services.MayClose());
  EXPECT_TRUE(services.PostLogMessage(std::make_unique<std::string>("a line")));
  services.DeliverAll();
  EXPECT_EQ(view.GetActivityText(), "a line");

  view.m_bBusy = 1;
  RunningJob job{&view, &services};
  ASSERT_TRUE(services.StartWorker(&RunUntilAborted, &job));
  EXPECT_FALSE(services.MayClose());
  EXPECT_EQ(services.boxes, std::vector<std::string>{text::kBusy});
  // Were the thread waited for before the job is asked to stop, this would never return.
  services.ShutDown();
  EXPECT_EQ(view.m_bAbort.load(), 1);
  EXPECT_FALSE(view.IsBusy());
  EXPECT_EQ(services.Queued(), 0u);  // the job's last line was dropped
  EXPECT_FALSE(services.PostLogMessage(std::make_unique<std::string>("too late")));
  EXPECT_EQ(view.GetActivityText(), "a line");
  services.FitFrameToForm();
  EXPECT_EQ(services.fits, 1);
}

struct CommandLineCase {
  std::vector<std::string> arguments;
  DesktopStart start;
  std::vector<std::size_t> files;
  std::string unknown;  // the option a usage error names
};

TEST(DesktopCommandLine, HelpAndVersionStopTheStartAndAnUnknownOptionIsAUsageError) {
  const CommandLineCase cases[] = {
      {{}, DesktopStart::kOpen, {}, ""},
      {{"a.txt"}, DesktopStart::kOpen, {0}, ""},
      {{"-"}, DesktopStart::kOpen, {0}, ""},
      {{"--", "--help"}, DesktopStart::kOpen, {1}, ""},
      {{"--help"}, DesktopStart::kHelp, {}, ""},
      {{"a.txt", "-h"}, DesktopStart::kHelp, {}, ""},
      {{"--version", "--help"}, DesktopStart::kHelp, {}, ""},
      {{"--help", "--bogus"}, DesktopStart::kHelp, {}, ""},
      {{"-v"}, DesktopStart::kVersion, {}, ""},
      {{"--bogus"}, DesktopStart::kUsageError, {}, "--bogus"},
      {{"a.txt", "-x", "--help"}, DesktopStart::kHelp, {}, ""},
      {{"-x", "--y", "a.txt"}, DesktopStart::kUsageError, {}, "-x"},
      {{"--version", "--versions"}, DesktopStart::kUsageError, {}, "--versions"},
  };
  for (const CommandLineCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    const DesktopCommandLine line = ParseDesktopCommandLine(c.arguments);
    EXPECT_EQ(line.start, c.start);
    if (c.start != DesktopStart::kUsageError) {
      EXPECT_EQ(line.files, c.files);
    }
    EXPECT_EQ(line.error, c.unknown.empty() ? ""
                                            : "kelvara: unknown option '" + c.unknown +
                                                  "'\nRun 'kelvara --help' for usage.\n");
  }
}

TEST(DialogStartFolder, TheFieldsFolderWhenItExistsElseTheLastOne) {
  const testing::ScratchDir scratch;
  const std::filesystem::path typed = scratch.path() / "typed";
  const std::filesystem::path last = scratch.path() / "last";
  std::filesystem::create_directories(typed / "sub");
  std::filesystem::create_directories(last);
  const std::filesystem::path working = std::filesystem::current_path();
  std::filesystem::current_path(typed);
  struct Case {
    std::filesystem::path field, lastFolder, opensIn;
  };
  const Case cases[] = {
      {typed / "sub" / "not there yet.txt", last, typed / "sub"},
      {typed / "sub", last, typed / "sub"},  // a field naming a folder
      {"sub/in.txt", last, typed / "sub"},   // relative to the working folder
      {"in.txt", last, typed},
      {"../typed/sub/in.txt", last, typed / "sub"},
      {typed / "no such folder" / "in.txt", last, last},
      {"", last, last},
      {"", scratch.path() / "gone", ""},  // no folder to offer: the system's choice
      {typed / "no such folder" / "in.txt", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field.string() + " | " + c.lastFolder.string());
    EXPECT_EQ(DialogStartFolder(c.field, c.lastFolder), c.opensIn);
  }
  std::filesystem::current_path(working);
}

}  // namespace
}  // namespace kelvara::shell
