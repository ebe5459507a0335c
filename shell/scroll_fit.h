// How the form sits in the frame's client area: which directions scroll, and how far the frame may
// shrink around it. Both desktop programs fit and scroll by this one rule.
#pragma once

namespace kelvara::shell {

struct Extent {
  int width = 0;
  int height = 0;
};

struct ScrollFit {
  bool scrollsX = false;  // the form is wider than the area: a horizontal scroll bar
  bool scrollsY = false;  // taller: a vertical one
  // What the frame may lose in each direction and still show all of the form it shows now.
  Extent shrink;
};

// `area` is the client area with no scroll bar shown, `content` the form with any edge around it,
// `bars` a vertical scroll bar's width and a horizontal one's height. A direction that scrolls takes a
// bar's room from the other one, which may then scroll too.
ScrollFit FitContent(Extent area, Extent content, Extent bars);

}  // namespace kelvara::shell
