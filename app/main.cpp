// The Quillfen client executable: parses the options and hands over to the game.
#include <cstdio>

int main(int, char**) {
  std::puts("quillfen");
  return 0;
}
