// The texts that name an input by its number: those of inputs 1 and 2 are the fixed texts of
// operation/messages.h, any further input's say its number in the same words.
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

}  // namespace kelvara::text
