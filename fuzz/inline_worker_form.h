// Form services for driving the view without a window: fields are a map, every question is answered
// Yes, posted log lines wait in a queue until delivered, and a worker runs on the calling thread, so
// that a job has ended, with its lines queued, when the button handler returns.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "form/control_ids.h"
#include "form/form_services.h"
#include "form/kelvara_view.h"

namespace kelvara::fuzz {

class InlineWorkerForm : public FormServices {
 public:
  std::string GetControlText(int id) override {
    auto it = texts.find(id);
    return it == texts.end() ? std::string() : it->second;
  }
  void SetControlText(int id, const std::string& text) override { texts[id] = text; }
  void UpdateLogText(size_t keep, std::string_view append) override {
    std::string& log = texts[IDC_ACTIVITY];
    log.resize(keep);
    log += append;
  }
  void RepaintControl(int) override {}
  bool IsButtonChecked(int id) override { return checks[id]; }
  void SetButtonCheck(int id, bool checked) override { checks[id] = checked; }
  MessageAnswer ShowMessageBox(const std::string&, const std::string&, MessageButtons buttons,
                               MessageIcon) override {
    ++messageBoxes;
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
  }
  std::optional<std::string> ChooseFile(FileDialogKind, const std::string&) override { return std::nullopt; }
  bool PostLogMessage(std::unique_ptr<std::string> text) override {
    posted_.push_back(std::move(text));
    return true;
  }
  void CloseMainWindow() override {}
  bool StartWorker(ThreadProc proc, void* argument) override {
    ++workersRun;
    proc(argument);
    return true;
  }
  void FitFrameToForm() override {}
  void LogLineAppended(std::string_view line) override { lines.emplace_back(line); }

  // Hands every queued line to the view, in the order posted.
  void DeliverPosted(CKelvaraView& view) {
    while (!posted_.empty()) {
      std::unique_ptr<std::string> text = std::move(posted_.front());
      posted_.pop_front();
      view.OnLogMessage(std::move(text));
    }
  }

  std::map<int, std::string> texts;
  std::map<int, bool> checks;
  std::vector<std::string> lines;  // log lines as the view appended them
  int messageBoxes = 0;
  int workersRun = 0;

 private:
  std::deque<std::unique_ptr<std::string>> posted_;
};

}  // namespace kelvara::fuzz
