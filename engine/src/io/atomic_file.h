// Writes a file so that the target is replaced only by a complete new file: the data go
// to a temporary file in the same folder, which is synced and renamed over the target.
// A failed or abandoned write removes the temporary file and leaves the target untouched.
// Told to keep an existing target, the commit creates the name without replacing anything,
// so a file that appears while the new one is written is kept too. A target that is a
// symbolic link stays one: the file it points to is replaced.
#pragma once

#include <string>

namespace ov {

class AtomicFile {
 public:
  enum class Existing { kReplace, kKeep };

  explicit AtomicFile(std::string target, Existing existing = Existing::kReplace)
      : target_(std::move(target)), keep_(existing == Existing::kKeep) {}
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;
  ~AtomicFile();

  // Creates the temporary file; 0 or IGE_CANNOT_OPEN_FILE / IGE_FILE_READ_ONLY, or
  // IGE_FILE_EXISTS when keeping a target that exists.
  int open();
  int fd() const { return fd_; }
  // Syncs and renames over the target; 0 or IGE_FILE_WRITE_ERROR (IGE_FILE_EXISTS when
  // keeping a target that has appeared).
  int commit();
  // The system's reason (errno) for the last failure of open() or commit().
  int error() const { return error_; }

 private:
  std::string target_;
  std::string temp_;
  int fd_ = -1;
  bool keep_ = false;
  bool replacing_ = false;
  int error_ = 0;
};

}  // namespace ov
