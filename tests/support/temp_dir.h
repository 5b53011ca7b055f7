// A fresh folder under $TMPDIR, removed with its content at the end of the test.
#pragma once

#include <string>

namespace ovtest {

class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // How many entries the folder holds (a failed save must leave none behind).
  int entries() const;

 private:
  std::string path_;
};

}  // namespace ovtest
