// What an operation said in one plain call, sorted the way the tests look at it: the log lines (error
// lines among them), the progress lines, the message boxes it asked for, and how it ended.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "operation/messages.h"
#include "operation/reporter.h"
#include "support/recording_reporter.h"

namespace kelvara::testing {

struct RunReport {
  struct Box {
    std::string kind;  // "alert" (a plain box) or "ask" (the overwrite question)
    std::string text;
  };

  std::vector<std::string> said;      // everything, in order, as RecordingReporter marks it
  std::vector<std::string> log;       // log and error lines, in order, progress lines apart
  std::vector<std::string> progress;  // every progress line, as the log shows it
  std::vector<Box> boxes;
  RunOutcome outcome = RunOutcome::None;
  bool errorLogged = false;

  static RunReport From(const RecordingReporter& reporter, RunOutcome outcome) {
    RunReport report;
    report.said = reporter.said;
    report.outcome = outcome;
    // The entry less its mark, when it has that mark.
    const auto rest = [](const std::string& entry, std::string_view mark) -> std::optional<std::string> {
      if (entry.compare(0, mark.size(), mark) != 0) return std::nullopt;
      return entry.substr(mark.size());
    };
    for (const std::string& entry : reporter.said) {
      if (auto line = rest(entry, "log: ")) {
        report.log.push_back(*line);
      } else if (auto error = rest(entry, "error: ")) {
        report.log.push_back(*error);
        report.errorLogged = true;
      } else if (auto text = rest(entry, "alert: ")) {
        report.boxes.push_back({"alert", *text});
      } else if (auto question = rest(entry, "ask: ")) {
        report.boxes.push_back({"ask", *question});
      } else if (auto count = rest(entry, "progress: ")) {
        report.progress.push_back(text::ProgressLine(static_cast<uint32_t>(std::stoul(*count))));
      }
    }
    return report;
  }
};

}  // namespace kelvara::testing
