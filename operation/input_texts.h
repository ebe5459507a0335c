// The texts that name an input by its number: those of inputs 1 and 2 are the fixed texts of
// operation/messages.h, any further input's say its number in the same words. The reports on what an
// input holds name it "Vantrel Input File N"; a one-file operation's input has no number.
#pragma once

#include <string>

#include "operation/messages.h"

namespace kelvara::text {

// Follows the path of a missing input.
inline std::string InputMissing(int number) {
  if (number == 1) return kInput1Missing;
  if (number == 2) return kInput2Missing;
  return " - Vantrel input file " + std::to_string(number) + " does not exist.";
}

// The lead-in of a failed open of an input; the path follows directly.
inline std::string CannotOpenInput(int number) {
  if (number == 1) return kCannotOpenInput1;
  if (number == 2) return kCannotOpenInput2;
  return "Unable to open Vantrel input file " + std::to_string(number);
}

// "Vantrel Input File N", or "Vantrel Input File" for the one input of a one-file operation (0).
inline std::string InputFile(int number) {
  std::string name = "Vantrel Input File";
  // Appended piece by piece: `" " + std::to_string(number)` inserts at the front of a temporary, which
  // GCC 12 at -O3 takes for an overlapping copy (-Wrestrict, a false positive).
  if (number != 0) {
    name += ' ';
    name += std::to_string(number);
  }
  return name;
}

// What an input holds, after InputFile(number).
inline constexpr const char* kIsEmpty = " is empty";
inline constexpr const char* kHeaderInvalid = " line 1 is invalid format";
inline constexpr const char* kHasNoKs = " contains no k's";
inline constexpr const char* kNotAscendingAtLine = " is not in ascending order at line ";

// The first k lines of the inputs of a merge disagree on n.
inline constexpr const char* kNotSameN = "Input files do not have the same n value.";

}  // namespace kelvara::text
