// The run's log: lines appended as files finish, each write going straight to the file so
// that an interrupted run leaves what it had done.
#pragma once

#include <string>
#include <vector>

namespace ovbatch {

class BatchLog {
 public:
  BatchLog() = default;
  BatchLog(const BatchLog&) = delete;
  BatchLog& operator=(const BatchLog&) = delete;
  ~BatchLog();

  // A new file `fileName` in `folder`; when one of that name exists, "<stem> (2).log" and
  // so on. An existing log is never replaced.
  bool createIn(const std::string& folder, const std::string& fileName);
  // Appends to `path`, creating it when missing.
  bool appendTo(const std::string& path);
  // Standard output.
  void toStandardOutput();

  bool isOpen() const { return fd_ >= 0; }
  // The file's path; empty for standard output and when closed.
  const std::string& path() const { return path_; }
  void write(const std::vector<std::string>& lines);
  void write(const std::string& line) { write(std::vector<std::string>{line}); }

 private:
  int fd_ = -1;
  bool owned_ = false;
  std::string path_;
};

}  // namespace ovbatch
