// ovimg: the engine on the command line, for scripts and benchmarks.
#include <cstdio>
#include <cstring>

#include "commands.h"
#include "format_names.h"

namespace {

// Goes to stderr with an error status, and to stdout for --help.
void usage(FILE* to) {
  std::fputs(
      "usage: ovimg info FILE...\n"
      "       ovimg convert IN OUT [--format EXT] [--quality Q] [--tiff-compression NAME]"
      " [--lossless] [--page N]\n"
      "       ovimg batch [OPTIONS] SOURCE...   (ovimg batch --help for the options)\n"
      "       ovimg --version\n",
      to);
}

}  // namespace

// Each subcommand gets argv shifted past the program and command names, so its argv[0] is its
// first argument; a missing or unknown command exits 2.
int main(int argc, char** argv) {
  if (argc < 2) {
    usage(stderr);
    return 2;
  }
  if (!std::strcmp(argv[1], "info")) return ovimg::infoCommand(argc - 2, argv + 2);
  if (!std::strcmp(argv[1], "convert")) return ovimg::convertCommand(argc - 2, argv + 2);
  if (!std::strcmp(argv[1], "batch")) return ovimg::batchCommand(argc - 2, argv + 2);
  if (!std::strcmp(argv[1], "--version")) {
    std::printf("ovimg %s\n", OV_VERSION);
    return 0;
  }
  // Help also lists every format the engine reads, marking those this build cannot write.
  if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
    usage(stdout);
    std::printf("formats:\n%s", ovimg::formatList().c_str());
    return 0;
  }
  std::fprintf(stderr, "ovimg: unknown command '%s'\n", argv[1]);
  usage(stderr);
  return 2;
}
