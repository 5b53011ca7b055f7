// From the command line to the first painted frame: orvixview started on the 24 MP corpus
// photo (offscreen, fresh settings) reports when it has painted the picture, counted from
// just before it was launched; against tjDecompress2 of the whole file and IG_load_file of
// the same file in the same run (the first load of this process and the best of several).
// Best of several starts.
//
// usage: first_frame_bench CORPUS_DIR   (orvixview is looked for next to this program)
#include <poll.h>
#include <signal.h>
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

#include <turbojpeg.h>

#include <fstream>
#include <iterator>

#include "ovengine/ovengine.h"

extern char** environ;

namespace {

constexpr int kRounds = 7;

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

struct LoadTimes {
  double first = -1, best = -1;
};

LoadTimes loadTimes(const std::string& file) {
  LoadTimes times;
  times.best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < kRounds; ++i) {
    OV_IMAGE image = 0;
    const auto start = std::chrono::steady_clock::now();
    if (IG_load_file(file.c_str(), &image) != 0) return {};
    const double t = seconds(start);
    if (i == 0) times.first = t;
    times.best = std::min(times.best, t);
    IG_image_delete(image);
  }
  return times;
}

// The best of several tjDecompress2 calls decoding the whole file.
double tjDecodeTime(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
  tjhandle tj = tjInitDecompress();
  int w = 0, h = 0, sub = 0, space = 0;
  if (tjDecompressHeader3(tj, data.data(), data.size(), &w, &h, &sub, &space) != 0) return -1;
  std::vector<unsigned char> pixels(size_t(w) * h * 3);
  double best = std::numeric_limits<double>::infinity();
  for (int i = 0; i < kRounds; ++i) {
    const auto start = std::chrono::steady_clock::now();
    tjDecompress2(tj, data.data(), data.size(), pixels.data(), w, 0, h, TJPF_BGR, 0);
    best = std::min(best, seconds(start));
  }
  tjDestroy(tj);
  return best;
}

// One start of the viewer: the seconds it reports to its first frame; -1 when it fails.
double startToFirstFrame(const std::string& viewer, const std::string& file,
                         const std::string& home) {
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::vector<std::string> env = {
      "QT_QPA_PLATFORM=offscreen",
      "ORVIX_FIRST_FRAME_SINCE=" + std::to_string(now.tv_sec * 1000000000LL + now.tv_nsec),
      "ORVIX_REGISTRY_DIR=" + home + "/registry", "XDG_CONFIG_HOME=" + home + "/config",
      "XDG_DATA_HOME=" + home + "/data", "XDG_RUNTIME_DIR=" + home + "/runtime", "HOME=" + home};
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = viewer, argument = file;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, viewer.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return -1;
  }
  // A viewer that never paints a picture would never end: it gets 30 seconds.
  std::string said;
  char buffer[256];
  pollfd wait{out[0], POLLIN, 0};
  while (poll(&wait, 1, 30000) > 0) {
    const ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    said.append(buffer, size_t(n));
  }
  close(out[0]);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  double ms = -1;
  return std::sscanf(said.c_str(), "first frame %lf ms", &ms) == 1 ? ms / 1000 : -1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string corpus = argc > 1 ? argv[1] : "bench/corpus";
  const std::string file =
      std::filesystem::absolute(corpus + "/big/photo_6000x4000.jpg").lexically_normal().string();
  const std::string viewer =
      (std::filesystem::canonical("/proc/self/exe").parent_path() / "orvixview").string();
  char home_template[] = "/tmp/first_frame.XXXXXX";
  const char* home = mkdtemp(home_template);
  if (!home) return 1;
  std::filesystem::create_directories(std::string(home) + "/runtime");
  std::filesystem::permissions(std::string(home) + "/runtime", std::filesystem::perms::owner_all);

  const LoadTimes load = loadTimes(file);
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
  if (load.best < 0) {
    std::fprintf(stderr, "cannot load %s\n", file.c_str());
    return 1;
  }
  std::printf("IG_load_file: first in this process %.1f ms, best %.1f ms\n", load.first * 1000,
              load.best * 1000);
  const double tj = tjDecodeTime(file);
  std::printf("tjDecompress2 of the whole file: %.1f ms\n", tj * 1000);
  std::printf("launch to first painted frame %.1f ms: ratio %.2f to tjDecompress2 (limit 0.75), "
              "%.2f to the best load, %.2f to the first\n",
              first * 1000, first / tj, first / load.best, first / load.first);
  return 0;
}
