// lanesong-picture-compare PICTURE REFERENCE: exit 0 when they match, 1 with the reason (and a
// difference picture beside PICTURE) when not, 2 on a wrong call.
#include <cstdio>

#include "tests/support/PictureCompare.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: lanesong-picture-compare PICTURE REFERENCE\n");
    return 2;
  }
  const testsupport::PictureComparison result = testsupport::ComparePictures(argv[1], argv[2]);
  if (!result.message.empty()) std::fprintf(result.matches ? stdout : stderr, "%s\n", result.message.c_str());
  return result.matches ? 0 : 1;
}
