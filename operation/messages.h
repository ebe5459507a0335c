// Fixed texts that several operations share.
#pragma once

#include <cstdint>
#include <string>

namespace kelvara::text {

// Answers other than Yes to the overwrite query.
inline constexpr const char* kMergeAborted = "Merge aborted.";
inline constexpr const char* kRunAborted = "Run Aborted";

// Existence check reports: the path directly followed by one of these.
inline constexpr const char* kInput1Missing = " - Vantrel input file 1 does not exist.";
inline constexpr const char* kInput2Missing = " - Vantrel input file 2 does not exist.";

// Open-failure lead-ins: the path follows directly.
inline constexpr const char* kCannotOpenInput = "Unable to open Vantrel input file.";
inline constexpr const char* kCannotOpenInput1 = "Unable to open Vantrel input file 1";
inline constexpr const char* kCannotOpenInput2 = "Unable to open Vantrel input file 2";
inline constexpr const char* kCannotOpenOutput = "Unable to open Vantrel output file ";
inline constexpr const char* kCannotOpenJobOutput = "Unable to open Vantrel output file.";
inline constexpr const char* kCannotOpenLogFile = "Unable to open log file ";

inline constexpr const char* kWriteError = "*E* Write error ";
inline constexpr const char* kReadError = "*E* Read error ";

// The rolling progress line; the count is shown as a 32-bit signed number.
inline std::string ProgressLine(uint32_t count) {
  return "Processed " + std::to_string(static_cast<int32_t>(count)) + " input lines.";
}

}  // namespace kelvara::text
