// What the view needs of a user-interface layer. The Qt and the Win32 programs each realise this
// interface; the view's logic is the same for both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kelvara {

enum class MessageButtons { Ok, YesNo };
enum class MessageIcon { None, Information, Question };
enum class MessageAnswer { Ok, Yes, No, Cancel };
enum class FileDialogKind { Open, Save };

// The application title, used as the caption of a message box given none.
inline constexpr const char* kApplicationTitle = "Kelvara";

// A thread procedure: one pointer argument, an exit code.
using ThreadProc = unsigned (*)(void* argument);

class FormServices {
 public:
  virtual ~FormServices() = default;

  // The whole text of control `id`; empty when the control is empty or missing.
  virtual std::string GetControlText(int id) = 0;
  // Replaces the whole text of control `id`.
  virtual void SetControlText(int id, const std::string& text) = 0;
  // Shows as the activity log the first `keep` bytes of the text it shows now, followed by `append`.
  // The view hands over only what changed, so a line costs the same however long the log has grown;
  // `keep` 0 replaces whatever the box showed.
  virtual void UpdateLogText(size_t keep, std::string_view append) = 0;
  // Paints control `id` before returning, so that a line shows even while the UI thread is held (the
  // command line runs its many-input union there).
  virtual void RepaintControl(int id) = 0;
  // Whether a radio button or check box is selected.
  virtual bool IsButtonChecked(int id) = 0;
  // Sets a radio button's state, only when the control exists.
  virtual void SetButtonCheck(int id, bool checked) = 0;
  // A modal message box owned by the view; an empty caption means the application title.
  virtual MessageAnswer ShowMessageBox(const std::string& text, const std::string& caption,
                                       MessageButtons buttons, MessageIcon icon) = 0;
  // A modal file dialog opening where `fieldPath`, the text of the field it fills, points: the chosen
  // full path, or nothing when the user cancels.
  virtual std::optional<std::string> ChooseFile(FileDialogKind kind, const std::string& fieldPath) = 0;
  // Queues a log line for the view's OnLogMessage on the UI thread, in the order posted. Callable from
  // any thread; never waits for the UI thread. False when the line could not be queued (it is then
  // freed with the pointer). A null line is delivered like any other: it is how the view's worker
  // hands a call to the UI thread behind the lines it posted before.
  virtual bool PostLogMessage(std::unique_ptr<std::string> text) = 0;
  // Closes the main window, which ends the program.
  virtual void CloseMainWindow() = 0;
  // Runs `proc(argument)` on a new thread. False when no thread could be started.
  virtual bool StartWorker(ThreadProc proc, void* argument) = 0;
  // Fits the frame window to the form, shrinking only.
  virtual void FitFrameToForm() = 0;

  // Whether the front end shows the activity log as one text. One that shows it only as the stream of
  // lines below says no, and the view then keeps no copy of the text: a run that logs millions of
  // lines takes no more memory than one that logs a few.
  virtual bool KeepsLogText() const { return true; }

  // Notifications for front ends that show the log as a stream of lines rather than as one text.
  // A line appended to the activity log (not a progress line).
  virtual void LogLineAppended(std::string_view /*line*/) {}
  // A progress line replaced the previous one; `bytesDone` of `bytesTotal` input bytes are read.
  virtual void ProgressShown(std::string_view /*line*/, uint64_t /*bytesDone*/, uint64_t /*bytesTotal*/) {}
};

// A message box without owner window, for a thread procedure that was given no view. The front end
// installs its own; the default writes to stderr.
using OwnerlessMessageBox = void (*)(const std::string& text, const std::string& caption);
void SetOwnerlessMessageBox(OwnerlessMessageBox handler);
void ShowOwnerlessMessageBox(const std::string& text, const std::string& caption);

}  // namespace kelvara
