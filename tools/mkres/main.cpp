// mkres: writes the sample data tree (res/...) that the game reads at start-up into the folder given.
#include <cstdio>
#include <exception>
#include <string>

#include "tools/sample/SampleTree.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkres <output folder>\n");
    return 2;
  }
  try {
    hgtools::SampleTree tree;
    hgtools::BuildSampleTree(tree);
    std::string error;
    if (!tree.WriteTo(argv[1], &error)) {
      std::fprintf(stderr, "mkres: %s\n", error.c_str());
      return 1;
    }
    std::printf("mkres: %zu files written under %s\n", tree.Files().size(), argv[1]);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "mkres: %s\n", failure.what());
    return 1;
  }
  return 0;
}
