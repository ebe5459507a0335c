// Runs the Compress and Expand jobs as the form does: fields filled, button pressed, the job on its real
// worker thread to its end, then the posted lines delivered to the log. Also reads compressed files
// back stream by stream, so that tests can check the block layout a job wrote.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compress/lzw_codec.h"
#include "form/control_ids.h"
#include "form/kelvara_view.h"
#include "support/fake_form.h"
#include "support/scratch_dir.h"

namespace kelvara::testing {

// The input 7:a, 3 10, 5 10, 6 11 has the difference text "7:a\n3 10\n2\n7\n" (the normalised k of 6 11
// at base n 10 is 12): one block, coded as this single 16-byte stream.
inline const std::string kWorkedInput = "7:a\r\n3 10\r\n5 10\r\n6 11\r\n";
inline const std::string kWorkedFile("\x1B\x8E\x8C\x20\xA1\x98\x80\x62\x30\x05\x0C\x81\x43\x70\x54\x00", 16);

// The activity log as lines (AppendLog joins them with CR LF).
inline std::vector<std::string> LogLines(const std::string& activity) {
  std::vector<std::string> lines;
  if (activity.empty()) return lines;
  size_t start = 0;
  for (;;) {
    const size_t end = activity.find("\r\n", start);
    lines.push_back(activity.substr(start, end - start));
    if (end == std::string::npos) return lines;
    start = end + 2;
  }
}

// The text with every CR LF turned into LF: what the expansion wrote, in the form the compression read.
inline std::string WithoutCr(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

// The blocks of a compressed file, decoded one stream after another. Empty when a stream fails to
// decode, so a caller that expects blocks sees the failure.
inline std::vector<std::string> DecodeBlocks(const std::string& file) {
  std::vector<std::string> blocks;
  std::vector<uint8_t> out(64 * 1024);
  size_t pos = 0;
  while (pos < file.size()) {
    int32_t outCount = 0;
    uint32_t used = 0;
    const int32_t result =
        DecompressBuffer(out.data(), static_cast<uint32_t>(out.size()), outCount,
                         reinterpret_cast<const uint8_t*>(file.data()) + pos,
                         static_cast<uint32_t>(file.size() - pos), used, /*acceptLeadingZero=*/true);
    if (result != LZW_OK) return {};
    blocks.emplace_back(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(outCount));
    pos += used;
  }
  return blocks;
}

// One stream holding `text`, made with the codec: the compressed file of a difference text that the
// compression job would never write.
inline std::string CompressedFileOf(std::string_view text) {
  std::vector<uint8_t> out(text.size() * 2 + 16);
  int32_t outCount = 0;
  if (CompressBuffer(out.data(), static_cast<uint32_t>(out.size()), outCount,
                     reinterpret_cast<const uint8_t*>(text.data()),
                     static_cast<uint32_t>(text.size())) != LZW_OK) {
    return {};
  }
  return std::string(reinterpret_cast<const char*>(out.data()), static_cast<size_t>(outCount));
}

class JobBench {
 public:
  // Presses Compress with the two paths and returns the log once the job has ended.
  std::vector<std::string> Compress(const std::string& in, const std::string& out) {
    form.texts[IDC_INFILE1] = in;
    form.texts[IDC_OUTFILE] = out;
    view.OnCompress();
    return Finish();
  }

  // Presses Expand with the two paths and the "Do Not normalize output" box, and returns the log once
  // the job has ended.
  std::vector<std::string> Expand(const std::string& in, const std::string& out, bool noNormalize = false) {
    form.texts[IDC_INFILE1] = in;
    form.texts[IDC_OUTFILE] = out;
    form.checks[IDC_NO_NORMALIZE] = noNormalize;
    view.OnExpand();
    return Finish();
  }

  // Waits for the running job, delivers its posted lines and returns the log.
  std::vector<std::string> Finish() {
    form.JoinWorkers();
    form.Pump(view);
    return LogLines(view.GetActivityText());
  }

  bool Succeeded() const { return view.GetRunOutcome() == RunOutcome::Completed && !view.HasLoggedError(); }

  ScratchDir dir;
  FakeForm form;
  CKelvaraView view{form};
};

}  // namespace kelvara::testing
