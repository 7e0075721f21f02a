/*
 * Checks that an action scheduled on the scripted UI runs once its virtual clock, moved on only by
 * Sleep_Ms, reaches the set time, and that it sees exactly that time.
 */
#include "tests/support/Scripted_Ui_Services.h"

#include <gtest/gtest.h>

TEST(Scripted_Ui_Services, ScheduledActionFiresOnceVirtualTimeReachesIt) {
  Scripted_Ui_Scope ui;
  bool pressed = false;
  std::int64_t pressed_at = -1;
  ui->Schedule(3000, [&] {
    pressed = true;
    pressed_at = Ui().Monotonic_Ms();
  });
  int rounds = 0;
  while (!pressed && rounds < 10000) {
    Ui().Process_Events();
    Ui().Sleep_Ms(20);
    ++rounds;
  }
  EXPECT_TRUE(pressed);
  EXPECT_EQ(pressed_at, 3000);
}
