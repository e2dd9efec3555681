#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
  // Line by line, so a test ended from outside (a time-out) shows how far it came, not only the
  // lines a full buffer happened to hold.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
