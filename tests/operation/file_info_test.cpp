// Info as a plain call: the fields it reads from small files, shown as text, its errors, and JSON that
// a JSON parser takes back to the same values, bytes that are not UTF-8 too.
#include "operation/file_info.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "operation/file_info_format.h"
#include "support/linux_only.h"
#include "support/recording_reporter.h"
#include "support/scratch_dir.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace kelvara::testing {
namespace {

using Lines = std::vector<std::string>;

std::string AsItIs(std::string_view text) { return std::string(text); }

struct InfoCase {
  const char* name;
  std::string input;
  std::string text;  // FormatInfoText less its first ("file") and last ("size") lines
};

class Info : public ::testing::TestWithParam<InfoCase> {};

TEST_P(Info, ReadsTheFieldsAsTheOperationsReadTheFile) {
  const InfoCase& c = GetParam();
  ScratchDir dir;
  const std::string path = dir.Write("in.txt", c.input);
  FileInfo info;
  RecordingReporter reporter;
  ASSERT_EQ(ReadFileInfo(path, info, reporter), RunOutcome::Completed);
  EXPECT_EQ(reporter.said, Lines{});
  EXPECT_EQ(FormatInfoText(info, AsItIs),
            "file: " + path + "\n" + c.text + "size: " + std::to_string(c.input.size()) + " bytes\n");
}

const std::string kLongHeader = "7:" + std::string(500, 'h');

INSTANTIATE_TEST_SUITE_P(
    Files, Info,
    ::testing::Values(
        // 6 11 is 12 at the base n.
        InfoCase{"CrLfAscending", "12:rest\r\n1 10\r\n3 10\r\n6 11\r\n",
                 "kind: text\nheader: 12:rest\nheader valid: yes\np: 12\nk lines: 3\nfirst k: 1\nlast k: 12\n"
                 "base n: 10\nascending: yes\nunparsed lines: 0\nfirst unparsed line: -\n"},
        InfoCase{"LfUnsortedLastLineWithoutLf", "7:x\n5 10\n2 10",
                 "kind: text\nheader: 7:x\nheader valid: yes\np: 7\nk lines: 2\nfirst k: 5\nlast k: 2\n"
                 "base n: 10\nascending: no\nunparsed lines: 0\nfirst unparsed line: -\n"},
        // A blank line, a word and a k without n: each read keeps what it lacks.
        InfoCase{"UnparsedLines", "7:x\n1 10\n\nabc\n4 10\n9\n",
                 "kind: text\nheader: 7:x\nheader valid: yes\np: 7\nk lines: 5\nfirst k: 1\nlast k: 9\n"
                 "base n: 10\nascending: yes\nunparsed lines: 3\nfirst unparsed line: 3\n"},
        InfoCase{"Empty", "",
                 "kind: text\nheader: \nheader valid: no\np: -\nk lines: 0\nfirst k: -\nlast k: -\n"
                 "base n: -\nascending: yes\nunparsed lines: 0\nfirst unparsed line: -\n"},
        InfoCase{"HeaderOnly", "7:x\r\n",
                 "kind: text\nheader: 7:x\nheader valid: yes\np: 7\nk lines: 0\nfirst k: -\nlast k: -\n"
                 "base n: -\nascending: yes\nunparsed lines: 0\nfirst unparsed line: -\n"},
        InfoCase{"InvalidHeader", "no colon\n1 10\n",
                 "kind: text\nheader: no colon\nheader valid: no\np: -\nk lines: 1\nfirst k: 1\nlast k: 1\n"
                 "base n: 10\nascending: yes\nunparsed lines: 0\nfirst unparsed line: -\n"},
        // Lines longer than one read count once, the header whole.
        InfoCase{"LongLines", kLongHeader + "\r\n3 10" + std::string(900, ' ') + "\r\n4 10\r\n",
                 "kind: text\nheader: " + kLongHeader +
                     "\nheader valid: yes\np: 7\nk lines: 2\nfirst k: 3\nlast k: 4\n"
                     "base n: 10\nascending: yes\nunparsed lines: 0\nfirst unparsed line: -\n"},
        // Shown signed, as the file holds them, but compared unsigned, as the merges compare: -1 is the
        // largest k, and -5 comes after 3.
        InfoCase{"NegativeKIsTheLargest", "7:x\n5 10\n-1 10\n",
                 "kind: text\nheader: 7:x\nheader valid: yes\np: 7\nk lines: 2\nfirst k: 5\n"
                 "last k: -1\nbase n: 10\nascending: yes\nunparsed lines: 0\n"
                 "first unparsed line: -\n"},
        InfoCase{"NegativeFirstK", "7:x\n-5 10\n3 10\n",
                 "kind: text\nheader: 7:x\nheader valid: yes\np: 7\nk lines: 2\nfirst k: -5\n"
                 "last k: 3\nbase n: 10\nascending: no\nunparsed lines: 0\n"
                 "first unparsed line: -\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InfoRun, ReportsErrorsNamingTheFileAndShowsProgress) {
  ScratchDir dir;
  {
    RecordingReporter reporter;
    FileInfo info;
    const std::string missing = dir / "missing.txt";
    EXPECT_EQ(ReadFileInfo(missing, info, reporter), RunOutcome::EndedEarly);
    EXPECT_EQ(reporter.said, Lines{"error: *E* Vantrel input file " + missing + " does not exist."});
  }
  {
    RecordingReporter reporter;
    FileInfo info;
    const std::string folder = dir.path().string();
    EXPECT_EQ(ReadFileInfo(folder, info, reporter), RunOutcome::EndedEarly);
    ASSERT_EQ(reporter.said.size(), 1u);
    EXPECT_EQ(reporter.said[0].rfind("error: *E* Unable to open Vantrel input file " + folder + ".  ", 0), 0u)
        << reporter.said[0];
  }
  std::string text = "5:a\r\n";
  for (int k = 1; k <= 250000; ++k) text += std::to_string(k) + " 10\r\n";
  const std::string large = dir.Write("large.txt", text);
  {
    RecordingReporter reporter;
    FileInfo info;
    info.compressed = true;  // said by the reader: a text file read as it is
    EXPECT_EQ(ReadFileInfo(large, info, reporter), RunOutcome::Completed);
    EXPECT_EQ(reporter.said, (Lines{"progress: 100000", "progress: 200000"}));
    EXPECT_FALSE(info.compressed);
    EXPECT_EQ(info.kLines, 250000u);
    EXPECT_EQ(info.lastK, 250000);
  }
  {
    RecordingReporter reporter;
    reporter.stop.Request();
    FileInfo info;
    EXPECT_EQ(ReadFileInfo(large, info, reporter), RunOutcome::EndedEarly);
    EXPECT_EQ(reporter.said, Lines{});
  }
}

TEST(InfoRun, APipesSizeIsWhatCameThroughIt) {
  KELVARA_LINUX_ONLY("a FIFO");
#ifndef _WIN32
  ScratchDir dir;
  const std::string fifo = dir / "in.fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::thread writer([&] { dir.Write("in.fifo", "5:a\r\n1 10\r\n"); });
  RecordingReporter reporter;
  FileInfo info;
  EXPECT_EQ(ReadFileInfo(fifo, info, reporter), RunOutcome::Completed);
  writer.join();
  EXPECT_EQ(info.size, 11u);
  EXPECT_EQ(info.kLines, 1u);
#endif
}

// The front end decides how a path and a header reach a terminal: both must go through its `show`.
TEST(InfoText, ShowsThePathAndTheHeaderThroughTheFrontEnd) {
  FileInfo info;
  info.path = "a\x1b.txt";
  info.header = "7:\x1b[2J";
  const std::string text = FormatInfoText(info, [](std::string_view) { return std::string("(shown)"); });
  EXPECT_EQ(text.rfind("file: (shown)\nkind: text\nheader: (shown)\nheader valid: no\n", 0), 0u) << text;
}

TEST(InfoJson, WritesEveryFieldWithNullForWhatIsMissing) {
  FileInfo info;
  info.path = "a.txt";
  info.header = "12:rest";
  info.headerValid = true;
  info.p = 12;
  info.kLines = 3;
  info.hasK = true;
  info.firstK = INT64_MIN;
  info.lastK = -1;
  info.baseN = 10;
  info.unparsedLines = 1;
  info.firstUnparsedLine = 3;
  info.size = 31;
  EXPECT_EQ(FormatInfoJson(info),
            R"({"file":"a.txt","kind":"text","header":"12:rest","header_valid":true,"p":12,"k_lines":3,)"
            R"("first_k":-9223372036854775808,"last_k":-1,"base_n":10,"ascending":true,"unparsed_lines":1,)"
            R"("first_unparsed_line":3,"size":31})");
  FileInfo empty;
  empty.path = "b.gz";
  empty.compressed = true;
  EXPECT_EQ(FormatInfoJson(empty),
            R"({"file":"b.gz","kind":"compressed","header":"","header_valid":false,"p":null,"k_lines":0,)"
            R"("first_k":null,"last_k":null,"base_n":null,"ascending":true,"unparsed_lines":0,)"
            R"("first_unparsed_line":null,"size":0})");
}

// Valid UTF-8 is a string, escaped only where JSON must; anything else is an object of the bytes in
// base64, which no string could stand for.
TEST(InfoJson, GivesTextAsAStringAndOtherBytesInBase64) {
  struct Case {
    std::string text;
    std::string json;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"a\"b\\c/", R"("a\"b\\c/")"},
      {std::string("\x01\t\x1f\x7f\0", 5), "\"\\u0001\\u0009\\u001f\x7f\\u0000\""},
      {"caf\xC3\xA9 \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\""},  // é and an emoji
      {"\xFF", R"({"bytes":"/w=="})"},
      {"\xC3", R"({"bytes":"ww=="})"},                  // cut short
      {"\xC3(", R"({"bytes":"wyg="})"},                 // not followed by a continuation byte
      {"\xC0\xAF", R"({"bytes":"wK8="})"},              // overlong
      {"\xED\xA0\x80", R"({"bytes":"7aCA"})"},          // a surrogate
      {"\xF4\x90\x80\x80", R"({"bytes":"9JCAgA=="})"},  // above U+10FFFF
      {"bad\xE9\xFF.txt", R"({"bytes":"YmFk6f8udHh0"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonText(c.text), c.json) << c.json;
}

// The JSON of real files, parsed by Python's json module: each header must come back as its very bytes,
// from the string or from the base64 of the object.
TEST(InfoJson, PythonParsesItBackToTheSameValues) {
  if (std::system("python3 -c pass") != 0) GTEST_SKIP() << "no python3";
  ScratchDir dir;
  const std::string headers[] = {"12:plain", "5:\"quoted\" \\ back\tslash\x01",
                                 "7:caf\xC3\xA9 \xFF\xC3(\xED\xA0\x80", "not valid"};
  std::string lines;
  int index = 0;
  for (const std::string& header : headers) {
    const std::string path = dir.Write("in" + std::to_string(index++) + ".txt", header + "\r\n1 10\r\nx\r\n");
    FileInfo info;
    RecordingReporter reporter;
    ASSERT_EQ(ReadFileInfo(path, info, reporter), RunOutcome::Completed);
    lines += FormatInfoJson(info) + "\n";
  }
  const std::string json = dir.Write("info.jsonl", lines);
  const std::string check = dir.Write("check.py", R"(import base64, json, sys
expected = [b"12:plain", b"5:\"quoted\" \\ back\tslash\x01", b"7:caf\xc3\xa9 \xff\xc3(\xed\xa0\x80", b"not valid"]
keys = ["file", "kind", "header", "header_valid", "p", "k_lines", "first_k", "last_k", "base_n", "ascending",
        "unparsed_lines", "first_unparsed_line", "size"]
with open(sys.argv[1], encoding="utf-8") as f:
    rows = [json.loads(line) for line in f]
def raw(value):
    return value.encode("utf-8") if isinstance(value, str) else base64.b64decode(value["bytes"], validate=True)
assert [raw(r["header"]) for r in rows] == expected, [r["header"] for r in rows]
assert isinstance(rows[2]["header"], dict) and all(isinstance(r["header"], str) for r in rows[:2] + rows[3:])
assert all(list(r) == keys for r in rows)
assert [r["p"] for r in rows] == [12, 5, 7, None]
assert all(r["k_lines"] == 2 and r["unparsed_lines"] == 1 and r["first_unparsed_line"] == 3 for r in rows)
)");
  EXPECT_EQ(std::system(("python3 " + check + " " + json).c_str()), 0);
}

}  // namespace
}  // namespace kelvara::testing
