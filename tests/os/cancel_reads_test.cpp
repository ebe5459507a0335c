// os::CancelReads breaks off a read that waits on a pipe whose writer stays silent, from another thread,
// as the desktop's Abort does: the read ends as interrupted, with no error, and the pipe reads on after.
#include "os/cancel_reads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "os/file_system.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

namespace os = kelvara::os;

struct Pipe {
  Pipe() {
#ifdef _WIN32
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (CreatePipe(&readEnd, &writeEnd, nullptr, 0)) {
      read = os::FileHandle(reinterpret_cast<std::intptr_t>(readEnd));
      write = os::FileHandle(reinterpret_cast<std::intptr_t>(writeEnd));
    }
#else
    int ends[2];
    if (pipe(ends) == 0) {
      read = os::FileHandle(ends[0]);
      write = os::FileHandle(ends[1]);
    }
#endif
  }
  ~Pipe() {
    os::Close(read);
    os::Close(write);
  }
  os::FileHandle read;
  os::FileHandle write;
};

TEST(CancelReads, BreaksOffAReadThatWaitsOnASilentPipe) {
  Pipe pipe;
  ASSERT_TRUE(pipe.read.IsValid());
  std::atomic<bool> done{false};
  os::ReadResult got{};
  char byte = 0;
  std::thread reader([&] {
    got = os::Read(pipe.read, &byte, 1);
    done.store(true);
  });
  // A call made before the read starts finds nothing to break off: called until the read has ended.
  while (!done.load()) os::CancelReads();
  reader.join();
  EXPECT_TRUE(got.interrupted);
  EXPECT_EQ(got.bytes, 0u);
  EXPECT_EQ(got.error, 0);

  // Nothing of the pipe was lost or closed: the next read takes what comes.
  ASSERT_EQ(os::WriteAll(pipe.write, "x", 1), 0);
  const os::ReadResult next = os::Read(pipe.read, &byte, 1);
  EXPECT_EQ(next.bytes, 1u);
  EXPECT_FALSE(next.interrupted);
  EXPECT_EQ(byte, 'x');
}

}  // namespace
