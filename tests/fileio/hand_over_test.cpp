// OneSlotHandOver: every job reaches the worker once and in order, the owner may reuse a job's data once
// the next Submit or WaitIdle returns, and stopping (or destruction) finishes the job in hand first.
#include "fileio/hand_over.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using kelvara::OneSlotHandOver;

// One buffer, overwritten by the owner after each Submit returns the slot: a worker that read it late,
// or an owner that reused it early, shows as a wrong or repeated value.
TEST(OneSlotHandOver, JobsArriveOnceInOrderAndTheirDataIsFreeAfterTheNextSubmit) {
  std::vector<int> seen;
  int shared[2] = {0, 0};
  std::thread::id workerId;
  {
    OneSlotHandOver<const int*> worker([&](const int* const& value) {
      workerId = std::this_thread::get_id();
      seen.push_back(*value);
    });
    EXPECT_FALSE(worker.Started()) << "no thread before the first job";
    for (int i = 0; i < 10000; ++i) {
      int* const slot = &shared[i & 1];
      *slot = i;  // the other slot may still be in the worker's hands; this one is not
      worker.Submit(slot);
    }
    worker.WaitIdle();
    EXPECT_EQ(seen.size(), 10000u);
    worker.Submit(&shared[0]);
  }  // destruction lets the last job finish
  ASSERT_EQ(seen.size(), 10001u);
  for (int i = 0; i < 10000; ++i) ASSERT_EQ(seen[static_cast<size_t>(i)], i);
  EXPECT_NE(workerId, std::this_thread::get_id());
}

// Stop waits for the job in hand; a later Submit starts a new thread.
TEST(OneSlotHandOver, StopFinishesTheJobInHandAndSubmitStartsAgain) {
  int done = 0;
  OneSlotHandOver<int> worker([&](const int& value) {
    std::this_thread::yield();
    done += value;
  });
  worker.Submit(1);
  worker.Stop();
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(worker.Started());
  worker.Stop();  // harmless when stopped
  worker.Submit(2);
  EXPECT_TRUE(worker.Started());
  worker.WaitIdle();
  EXPECT_EQ(done, 3);
}

}  // namespace
