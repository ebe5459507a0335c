// The fit-then-scroll rule.
#include "shell/scroll_fit.h"

#include <algorithm>

namespace kelvara::shell {

ScrollFit FitContent(Extent area, Extent content, Extent bars) {
  ScrollFit fit;
  // Two passes: a bar that the first pass adds may make the other direction scroll.
  for (int pass = 0; pass < 2; ++pass) {
    fit.scrollsX = area.width < content.width + (fit.scrollsY ? bars.width : 0);
    fit.scrollsY = area.height < content.height + (fit.scrollsX ? bars.height : 0);
  }
  const int neededWidth = content.width + (fit.scrollsY ? bars.width : 0);
  const int neededHeight = content.height + (fit.scrollsX ? bars.height : 0);
  fit.shrink = {std::max(0, area.width - neededWidth), std::max(0, area.height - neededHeight)};
  return fit;
}

}  // namespace kelvara::shell
