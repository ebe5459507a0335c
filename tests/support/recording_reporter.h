// A reporter that records what an operation says, answers its questions as told, and carries a stop
// request the test may make: for running an operation on plain values, with no view or form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "operation/reporter.h"

namespace kelvara::testing {

class RecordingReporter : public Reporter {
 public:
  // Everything said, in order, each entry marked by its kind: "log: ", "error: ", "alert: ", "ask: ",
  // "snapshot", "progress: N".
  std::vector<std::string> said;
  bool answer = true;  // the answer to every question
  StopToken stop;
  std::vector<uint64_t> progressBytes;  // bytes read at each progress line

  void Log(std::string_view line) override { said.push_back("log: " + std::string(line)); }
  void LogError(std::string_view line) override { said.push_back("error: " + std::string(line)); }
  void Alert(std::string_view text) override { said.push_back("alert: " + std::string(text)); }
  bool Ask(std::string_view question) override {
    said.push_back("ask: " + std::string(question));
    return answer;
  }
  void TakeSnapshot() override { said.push_back("snapshot"); }
  void Progress(uint32_t count, uint64_t bytesDone, uint64_t) override {
    said.push_back("progress: " + std::to_string(count));
    progressBytes.push_back(bytesDone);
  }
  const StopToken& Stop() const override { return stop; }
};

}  // namespace kelvara::testing
