// The process-wide handler for message boxes that have no owner window.
#include "form/form_services.h"

#include <atomic>
#include <cstdio>

namespace kelvara {
namespace {

void WriteToStderr(const std::string& text, const std::string& caption) {
  std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
}

std::atomic<OwnerlessMessageBox> g_ownerlessMessageBox{&WriteToStderr};

}  // namespace

void SetOwnerlessMessageBox(OwnerlessMessageBox handler) {
  g_ownerlessMessageBox = handler != nullptr ? handler : &WriteToStderr;
}

void ShowOwnerlessMessageBox(const std::string& text, const std::string& caption) {
  g_ownerlessMessageBox.load()(text, caption);
}

}  // namespace kelvara
