// The commands beyond the form, run on the view as its reporter, so that their logs, questions,
// progress and stops behave as the form's commands do.
#include "cli/tool_commands.h"

#include <cstdio>
#include <functional>
#include <string>

#include "cli/command_run.h"
#include "cli/interrupt.h"
#include "cli/shown_path.h"
#include "form/kelvara_view.h"
#include "merge/subtract.h"
#include "merge/union_many.h"
#include "operation/file_info.h"
#include "operation/file_info_format.h"
#include "operation/split.h"

namespace kelvara::cli {

namespace {

// Runs one operation with the view as its reporter.
int RunOperation(const Command& command, const CommandLine& line,
                 const std::function<RunOutcome(Reporter&)>& operation) {
  return RunOnView(SettingsFor(command, line), [&](CKelvaraView& view, CliForm&) {
    view.BeginOperation();
    if (operation(view) == RunOutcome::Completed) {
      view.MarkCompleted();
    } else {
      view.EndEarly();
    }
  });
}

int UsageError(const std::string& text) {
  std::fprintf(stderr, "kelvara-cli: %s\nRun 'kelvara-cli --help' for usage.\n", text.c_str());
  return kExitUsage;
}

// A count given to an option: digits only, more than 0.
bool ParseCount(const std::string& text, uint64_t& count) {
  if (text.empty() || text.size() > 18) return false;
  count = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    count = count * 10 + static_cast<uint64_t>(c - '0');
  }
  return count > 0;
}

// Says what stops info on one file, on stderr; everything else is left unsaid.
class InfoReporter : public Reporter {
 public:
  explicit InfoReporter(const ShownPaths& shown) : shown_(shown) {}
  void Log(std::string_view line) override { Say(line); }
  void LogError(std::string_view line) override {
    failed = true;
    Say(line);
  }
  const StopToken& Stop() const override { return stop_; }
  bool failed = false;

 private:
  void Say(std::string_view line) {
    std::fflush(stdout);
    std::fprintf(stderr, "kelvara-cli: %s\n", shown_.Apply(line).c_str());
  }
  const ShownPaths& shown_;
  const StopToken stop_;
};

}  // namespace

int RunUnionCommand(const Command& command, const CommandLine& line) {
  UnionManyRequest request;
  request.inPaths.assign(line.arguments.begin(), line.arguments.end() - 1);
  request.outPath = line.arguments.back();
  request.keepLargerP = !line.Has("--keep-smaller-p");
  return RunOperation(command, line, [&](Reporter& reporter) { return RunUnionMany(request, reporter); });
}

int RunSubtractCommand(const Command& command, const CommandLine& line) {
  const SubtractRequest request{line.arguments[0], line.arguments[1], line.arguments[2]};
  return RunOperation(command, line, [&](Reporter& reporter) { return RunSubtract(request, reporter); });
}

int RunSplitCommand(const Command& command, const CommandLine& line) {
  SplitRequest request;
  request.inPath = line.arguments[0];
  request.outPath = line.arguments[1];
  const bool parts = line.Has("--parts");
  if (parts == line.Has("--lines")) return UsageError("split takes one of --parts N and --lines M");
  const std::string& count = line.options.at(parts ? "--parts" : "--lines");
  if (!ParseCount(count, parts ? request.parts : request.linesPerPart)) {
    return UsageError(std::string(parts ? "--parts" : "--lines") + " takes a whole number above 0, not '" +
                      count + "'");
  }
  return RunOperation(command, line, [&](Reporter& reporter) { return RunSplit(request, reporter); });
}

int RunInfoCommand(const Command&, const CommandLine& line) {
  const ShownPaths shown(line.arguments);
  const bool json = line.Has("--json");
  int status = kExitDone;
  bool first = true;
  for (const std::string& path : line.arguments) {
    InfoReporter reporter(shown);
    FileInfo info;
    if (ReadFileInfo(path, info, reporter) != RunOutcome::Completed || reporter.failed) {
      status = kExitFailed;
      continue;
    }
    // The text's path and header are shown as paths are everywhere; JSON escapes them its own way.
    std::string text = json ? FormatInfoJson(info) : FormatInfoText(info, ShownPath);
    if (text.empty() || text.back() != '\n') text += '\n';
    // Lines of text are separated by a blank line; JSON objects come one per line.
    if (!json && !first) WriteStdout("\n");
    WriteStdout(text);
    first = false;
  }
  return status;
}

}  // namespace kelvara::cli
