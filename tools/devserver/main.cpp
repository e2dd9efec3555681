// quillfen-devserver: the local game and content server.
#include <cstdio>

int main(int, char**) {
  std::puts("quillfen-devserver");
  return 0;
}
