// The command-line interface: commands, their arguments and the form fields they fill.
#pragma once

#include <string>
#include <vector>

class CKelvaraView;

namespace kelvara::cli {

struct Command {
  const char* name;
  const char* summary;
  std::vector<const char*> argumentNames;  // positional arguments, in order
  std::vector<int> fieldIds;               // the edit each argument fills
  const char* flagName;                    // the command's one option, or nullptr
  const char* flagHelp;
  void (CKelvaraView::*handler)();
};

// Every command, in the order of the usage text.
const std::vector<Command>& Commands();

}  // namespace kelvara::cli
