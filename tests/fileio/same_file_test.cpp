// NameSameFile: two paths that lead to one file are the same, whether the file exists yet or is about
// to be created through a dangling symbolic link.
#include "fileio/same_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/scratch_dir.h"

namespace {

using kelvara::testing::ScratchDir;

struct SameFileCase {
  const char* name;
  std::vector<std::string> files;                          // made with some content
  std::vector<std::pair<std::string, std::string>> links;  // symbolic link name, its target as written
  std::string a, b;                                        // inside the scratch folder
  bool same;
};

// Symbolic links need a privilege on Windows: these are POSIX cases.
#ifndef _WIN32
TEST(NameSameFile, FollowsWhatAnOpenForWritingWouldReach) {
  const SameFileCase cases[] = {
      {"distinct names, neither exists", {}, {}, "out", "log", false},
      {"one name spelled twice", {}, {}, "out", "./sub/../out", true},
      {"distinct existing files", {"out", "log"}, {}, "out", "log", false},
      {"link to an existing file", {"out"}, {{"d", "out"}}, "d", "out", true},
      // A write through the dangling link creates its target.
      {"dangling link to the other name", {}, {{"d", "newlog"}}, "d", "newlog", true},
      {"dangling link, absolute target", {}, {{"d", "@/newlog"}}, "newlog", "d", true},
      {"dangling link to a third name", {}, {{"d", "other"}}, "d", "newlog", false},
      {"relative target from the link's folder", {}, {{"sub/d", "newlog"}}, "sub/d", "sub/newlog", true},
      {"relative target not from the current folder", {}, {{"sub/d", "newlog"}}, "sub/d", "newlog", false},
      {"target in a folder not made yet", {}, {{"d", "new/log"}}, "d", "new/log", true},
      {"chain of dangling links", {}, {{"d1", "d2"}, {"d2", "d3"}, {"d3", "newlog"}}, "d1", "newlog", true},
      {"two chains to one name", {}, {{"d1", "d2"}, {"d2", "newlog"}, {"e", "newlog"}}, "d1", "e", true},
      // A loop cannot be written through; each name stands for itself and its open fails on its own.
      {"link to itself, with itself", {}, {{"d", "d"}}, "d", "d", true},
      {"link to itself, with another name", {}, {{"d", "d"}}, "d", "newlog", false},
      {"loop of two links", {}, {{"x", "y"}, {"y", "x"}}, "x", "y", false},
      {"loop, then a name it never reaches", {}, {{"x", "y"}, {"y", "x"}, {"d", "x"}}, "d", "newlog", false},
  };
  for (const SameFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    std::filesystem::create_directory(dir.path() / "sub");
    for (const std::string& file : c.files) dir.Write(file, "content");
    for (const auto& [link, written] : c.links) {
      // "@" stands for the scratch folder, for absolute targets.
      const std::string target = written[0] == '@' ? dir.path().string() + written.substr(1) : written;
      ASSERT_EQ(symlink(target.c_str(), (dir / link).c_str()), 0) << link;
    }
    EXPECT_EQ(kelvara::NameSameFile(dir / c.a, dir / c.b), c.same);
    EXPECT_EQ(kelvara::NameSameFile(dir / c.b, dir / c.a), c.same);
  }
}

#endif  // _WIN32

TEST(NameSameFile, AnEmptyPathNamesNothing) {
  EXPECT_FALSE(kelvara::NameSameFile("", ""));
  EXPECT_FALSE(kelvara::NameSameFile("", "out"));
}

}  // namespace
