// Typical lines written by a loop that keeps the output's position in a register: the writer's own
// members would be loaded again after every store of a line's bytes.
#pragma once

#include <string_view>

#include "fileio/short_copy.h"
#include "fileio/text_file.h"
#include "fileio/text_writer.h"

namespace kelvara {

// Writes a typical line's text and CR LF at `out`; returns the end.
[[gnu::always_inline]] inline char* PutLine(char* out, std::string_view text) {
  CopyShort(out, text.data(), text.size());
  out[text.size()] = '\r';
  out[text.size() + 1] = '\n';
  return out + text.size() + 2;
}

// The free buffer of an output while a loop writes typical lines (fileio/line_view.h) straight into
// it, with its position in a register.
class TypicalLineOutput {
 public:
  explicit TypicalLineOutput(TextWriter& out)
      : out_(out), cur_(out.FreeBegin()), last_(out.FreeEnd() - (TextFileC::kMaxReadChars + 2)) {}

  // Whether another typical line and its CR LF fit.
  [[gnu::always_inline]] bool HasRoom() const { return cur_ <= last_; }
  [[gnu::always_inline]] void Put(std::string_view text) { cur_ = PutLine(cur_, text); }
  // A line that `make(char* at)` writes at `at`, returning its end: no longer than a typical line and
  // without an LF. CR LF follows it.
  template <typename Make>
  [[gnu::always_inline]] void PutMadeBy(Make&& make) {
    char* const end = make(cur_);
    end[0] = '\r';
    end[1] = '\n';
    cur_ = end + 2;
  }
  void GiveBack() const { out_.WroteLinesUpTo(cur_); }

 private:
  TextWriter& out_;
  char* cur_;
  char* const last_;  // a line starting here or before fits
};

}  // namespace kelvara
