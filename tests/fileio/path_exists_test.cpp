// PathExists: in a wildcard search only * and ? are special; every other character of the name,
// brackets and backslashes included, must match itself.
#include "fileio/path_exists.h"

#include <gtest/gtest.h>

#include <string>

#include "support/linux_only.h"
#include "support/scratch_dir.h"

namespace {

using kelvara::testing::ScratchDir;

struct LiteralCase {
  const char* pattern;  // searched in a folder holding "log[1].txt", "data.txt" and "back\slash.txt"
  bool exists;
};

TEST(PathExists, OnlyStarAndQuestionMarkAreWildcards) {
  KELVARA_LINUX_ONLY("names holding \\ and [ ]");
  ScratchDir dir;
  dir.Write("log[1].txt", "x");
  dir.Write("data.txt", "x");
  dir.Write("back\\slash.txt", "x");
  const LiteralCase cases[] = {
      {"log[1]*", true},  // the brackets are part of the name
      {"log[1].tx?", true},
      {"lo?[1].txt", true},
      {"dat[a].tx?", false},  // not a class that would match "data.txt"
      {"[d]*", false},
      {"back\\sl*", true},  // a backslash is an ordinary character of the name
      {"back\\s?ash.txt", true},
      {"backsl*", false},
      {"*", true},
      {"**.txt", true},
      {"*a*a*", true},  // "data.txt"
      {"*a*a*a*", false},
      {"d*t", true},  // "data.txt"
      {"d*x", false},
  };
  for (const LiteralCase& c : cases) EXPECT_EQ(kelvara::PathExists(dir / c.pattern), c.exists) << c.pattern;
}

}  // namespace
