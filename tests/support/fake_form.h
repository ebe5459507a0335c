// A FormServices double: controls are a map of texts and check states, message boxes are recorded and
// answered from a queue, posted lines wait in a queue until the test pumps them, and workers are real
// threads.
#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "form/control_ids.h"
#include "form/form_services.h"
#include "form/kelvara_view.h"

namespace kelvara::testing {

class FakeForm : public FormServices {
 public:
  struct Box {
    std::string text;
    std::string caption;
    MessageButtons buttons;
    MessageIcon icon;
  };

  ~FakeForm() override { JoinWorkers(); }

  // --- FormServices ---
  std::string GetControlText(int id) override {
    ++reads[id];
    auto it = texts.find(id);
    return it == texts.end() ? std::string() : it->second;
  }
  void SetControlText(int id, const std::string& text) override {
    texts[id] = text;
    if (id == IDC_ACTIVITY) logBytesUpdated += text.size();
  }
  void UpdateLogText(size_t keep, std::string_view append) override {
    std::string& log = texts[IDC_ACTIVITY];
    if (keep > log.size()) ADD_FAILURE() << "the view keeps " << keep << " bytes of a log of " << log.size();
    log.resize(keep);
    log += append;
    logBytesUpdated += append.size();
  }
  void RepaintControl(int id) override { ++repaints[id]; }
  bool IsButtonChecked(int id) override { return checks[id]; }
  void SetButtonCheck(int id, bool checked) override { checks[id] = checked; }
  MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption, MessageButtons buttons,
                               MessageIcon icon) override {
    boxes.push_back({text, caption, buttons, icon});
    if (buttons == MessageButtons::Ok) return MessageAnswer::Ok;
    return overwriteAnswer;
  }
  std::optional<std::string> ChooseFile(FileDialogKind kind, const std::string&) override {
    dialogKinds.push_back(kind);
    return chosenFile;
  }
  bool PostLogMessage(std::unique_ptr<std::string> text) override {
    {
      std::lock_guard lock(mutex_);
      posted_.push_back(std::move(text));
    }
    postedOrEnded_.notify_all();
    return true;
  }
  void CloseMainWindow() override { ++closeRequests; }
  bool StartWorker(ThreadProc proc, void* argument) override {
    if (refuseWorkers) return false;
    {
      std::lock_guard lock(mutex_);
      ++running_;
    }
    workers_.emplace_back([this, proc, argument] {
      WaitForGate();
      proc(argument);
      {
        std::lock_guard lock(mutex_);
        --running_;
      }
      postedOrEnded_.notify_all();
    });
    return true;
  }
  void FitFrameToForm() override { ++fits; }
  void LogLineAppended(std::string_view line) override { lines.emplace_back(line); }
  void ProgressShown(std::string_view line, uint64_t, uint64_t) override { progress.emplace_back(line); }

  // --- Test controls ---
  // Delivers every posted line to the view, in order.
  void Pump(CKelvaraView& view) {
    std::deque<std::unique_ptr<std::string>> batch;
    {
      std::lock_guard lock(mutex_);
      batch.swap(posted_);
    }
    for (auto& text : batch) view.OnLogMessage(std::move(text));
  }
  // Plays the UI thread until every worker has ended: delivers what they post (lines, and the calls
  // they wait on) as it comes, then the rest, and joins them.
  void Finish(CKelvaraView& view) {
    OpenGate();
    for (;;) {
      bool ended = false;
      {
        std::unique_lock lock(mutex_);
        postedOrEnded_.wait(lock, [this] { return !posted_.empty() || running_ == 0; });
        ended = running_ == 0;
      }
      Pump(view);
      if (ended) break;
    }
    JoinWorkers();
  }
  // Workers wait at the gate until it opens (it starts open).
  void CloseGate() {
    std::lock_guard lock(mutex_);
    gateOpen_ = false;
  }
  void OpenGate() {
    {
      std::lock_guard lock(mutex_);
      gateOpen_ = true;
    }
    gateChanged_.notify_all();
  }
  void JoinWorkers() {
    OpenGate();
    for (std::thread& worker : workers_) {
      if (worker.joinable()) worker.join();
    }
    workers_.clear();
  }
  size_t WorkerCount() const { return workers_.size(); }

  std::map<int, std::string> texts;
  std::map<int, bool> checks;
  std::map<int, int> reads;
  std::map<int, int> repaints;
  std::vector<Box> boxes;
  std::vector<FileDialogKind> dialogKinds;
  std::optional<std::string> chosenFile;
  MessageAnswer overwriteAnswer = MessageAnswer::Yes;
  bool refuseWorkers = false;
  int closeRequests = 0;
  int fits = 0;
  size_t logBytesUpdated = 0;         // bytes handed to the log box, all updates together
  std::vector<std::string> lines;     // lines appended to the log, progress lines apart
  std::vector<std::string> progress;  // progress lines

 private:
  void WaitForGate() {
    std::unique_lock lock(mutex_);
    gateChanged_.wait(lock, [this] { return gateOpen_; });
  }

  std::mutex mutex_;
  std::condition_variable gateChanged_;
  std::condition_variable postedOrEnded_;  // a line was posted or a worker ended
  int running_ = 0;
  bool gateOpen_ = true;
  std::deque<std::unique_ptr<std::string>> posted_;
  std::vector<std::thread> workers_;
};

}  // namespace kelvara::testing
