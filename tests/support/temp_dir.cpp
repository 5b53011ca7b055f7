/*
 * Creates a unique folder with mkdtemp under $TMPDIR, or /tmp when that variable is unset or
 * empty. The folder is removed recursively on destruction, with errors ignored.
 */
#include "temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace ovtest {

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base && *base ? base : "/tmp") + "/ovtest.XXXXXX";
  // mkdtemp replaces the XXXXXX in place, so `templ` then holds the created path.
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

int TempDir::entries() const {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path_)) ++n;
  return n;
}

}  // namespace ovtest
