// From the command line to the first painted frame: orvixview started on the 24 MP corpus
// photo (offscreen, fresh settings) until it has painted the picture and quit, against
// IG_load_file of the same file in the same run. Best of several rounds each.
//
// usage: first_frame_bench CORPUS_DIR   (orvixview is looked for next to this program)
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "ovengine/ovengine.h"

extern char** environ;

namespace {

constexpr int kRounds = 7;

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double bestLoad(const std::string& file) {
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < kRounds; ++i) {
    OV_IMAGE image = 0;
    const auto start = std::chrono::steady_clock::now();
    if (IG_load_file(file.c_str(), &image) != 0) return -1;
    best = std::min(best, seconds(start));
    IG_image_delete(image);
  }
  return best;
}

// One start of the viewer; -1 when it fails.
double startToFirstFrame(const std::string& viewer, const std::string& file,
                         const std::string& home) {
  std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "ORVIX_QUIT_AFTER_FIRST_FRAME=1",
                                  "ORVIX_REGISTRY_DIR=" + home + "/registry",
                                  "XDG_CONFIG_HOME=" + home + "/config",
                                  "XDG_DATA_HOME=" + home + "/data",
                                  "XDG_RUNTIME_DIR=" + home + "/runtime", "HOME=" + home};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = viewer, argument = file;
  char* argv[] = {program.data(), argument.data(), nullptr};
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, viewer.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double elapsed = seconds(start);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string corpus = argc > 1 ? argv[1] : "bench/corpus";
  const std::string file = corpus + "/big/photo_6000x4000.jpg";
  const std::string viewer =
      (std::filesystem::canonical("/proc/self/exe").parent_path() / "orvixview").string();
  char home_template[] = "/tmp/first_frame.XXXXXX";
  const char* home = mkdtemp(home_template);
  if (!home) return 1;
  std::filesystem::create_directories(std::string(home) + "/runtime");
  std::filesystem::permissions(std::string(home) + "/runtime", std::filesystem::perms::owner_all);

  const double load = bestLoad(file);
  double first = std::numeric_limits<double>::infinity();
  for (int i = 0; i < kRounds; ++i) {
    const double t = startToFirstFrame(viewer, file, home);
    if (t < 0) {
      std::fprintf(stderr, "orvixview did not start on %s\n", file.c_str());
      return 1;
    }
    first = std::min(first, t);
  }
  std::filesystem::remove_all(home);
  if (load < 0) {
    std::fprintf(stderr, "cannot load %s\n", file.c_str());
    return 1;
  }
  std::printf("IG_load_file            %8.1f ms\n", load * 1000);
  std::printf("start to first frame    %8.1f ms   ratio %.2f (limit 1.5)\n", first * 1000,
              first / load);
  return 0;
}
