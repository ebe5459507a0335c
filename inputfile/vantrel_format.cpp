// Header check and leading number of Vantrel input files (the k line readers are inline in the header).
#include "inputfile/vantrel_format.h"

namespace kelvara {

HeaderCheck CheckHeader(std::string_view line) {
  if (line.empty()) return {HeaderStatus::Empty, 0};
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return {HeaderStatus::InvalidFormat, 0};
  return {HeaderStatus::Valid, colon};
}

int64_t LeadingNumber(std::string_view text) {
  const char* p = text.data();
  const char* end = p + text.size();
  p = detail::SkipSpace(p, end);
  int64_t value = 0;
  detail::ParseSigned(p, end, value);
  return value;
}

}  // namespace kelvara
