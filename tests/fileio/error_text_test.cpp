// ErrorText: the system's description of known error numbers, the fallback text for the rest.
#include "fileio/error_text.h"

#include <errno.h>
#include <gtest/gtest.h>

#include <string>

#include "support/linux_only.h"

namespace {

struct ErrorTextCase {
  int errorNumber;
  const char* text;
};

// The tests run in the C locale, where the system's texts are the English ones.
TEST(ErrorText, KnownNumbersGiveTheSystemTextOthersTheFallback) {
  KELVARA_LINUX_ONLY("the C library's message texts");
  const ErrorTextCase cases[] = {
      {ENOENT, "No such file or directory"},
      {EACCES, "Permission denied"},
      {ENOSPC, "No space left on device"},
      {EISDIR, "Is a directory"},
      {EEXIST, "File exists"},
      {0, kelvara::kUnknownErrorText},  // no error at all has no description
      {-1, kelvara::kUnknownErrorText},
      {41, kelvara::kUnknownErrorText},      // a gap in the system's numbering
      {100000, kelvara::kUnknownErrorText},  // strerror would invent "Unknown error 100000"
  };
  for (const ErrorTextCase& c : cases) EXPECT_EQ(kelvara::ErrorText(c.errorNumber), c.text) << c.errorNumber;
}

TEST(ErrorText, FallbackIsTheFixedText) { EXPECT_STREQ(kelvara::kUnknownErrorText, "Unknown Win32 error."); }

}  // namespace
