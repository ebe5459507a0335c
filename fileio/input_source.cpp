// The installed input decoder and the "-" convention: set once by a front end at its start.
#include "fileio/input_source.h"

#include <atomic>

#include "fileio/standard_streams.h"

namespace kelvara {

namespace {
std::atomic<InputDecoder> g_decoder{nullptr};
std::atomic<bool> g_dashIsStandard{false};
}  // namespace

void SetInputDecoder(InputDecoder decoder) noexcept { g_decoder.store(decoder); }
InputDecoder CurrentInputDecoder() noexcept { return g_decoder.load(); }

void UseDashForStandardStreams(bool use) noexcept { g_dashIsStandard.store(use); }
bool IsStandardStream(std::string_view path) noexcept { return g_dashIsStandard.load() && path == "-"; }

}  // namespace kelvara
