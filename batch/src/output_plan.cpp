/*
 * Works out, before any file is processed, the log name and the output path of each source, in
 * source order. Sources are first identified by device and inode, so an output that resolves to a
 * source file is caught even under another spelling or through a link. Each source's candidate
 * name comes from outputName(); a name already planned for an earlier source, or taken on disk
 * without overwrite, is replaced by copyName() until one is free. The chosen path or a refusal
 * text goes into the PlannedFile.
 */
#include "output_plan.h"

#include <sys/stat.h>

#include <set>
#include <utility>

#include "batch/batch_texts.h"

namespace ovbatch {
namespace {

using FileId = std::pair<dev_t, ino_t>;

std::string bareName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Only a source strictly longer than the folder prefix is made relative. For example, log folder
// "/a" and source "/a/b/c.jpg" give "b/c.jpg"; any other source gives its bare name.
std::string logNameOf(const std::string& source, const std::string& logFolder) {
  const std::string prefix = logFolder.empty() || logFolder.back() == '/' ? logFolder : logFolder + "/";
  if (!prefix.empty() && source.size() > prefix.size() && source.compare(0, prefix.size(), prefix) == 0)
    return source.substr(prefix.size());
  return bareName(source);
}

std::vector<PlannedFile> planOutputs(const std::vector<std::string>& sources,
                                     const std::string& logFolder, const BatchOptions& options) {
  std::set<FileId> sourceIds;
  for (const std::string& source : sources) {
    struct stat st{};
    // Sources that cannot be stat'ed are left out of the set, so they can never cause a refusal.
    if (::stat(source.c_str(), &st) == 0) sourceIds.insert({st.st_dev, st.st_ino});
  }
  const std::string& folder = options.destination.folder;
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  const bool overwrite = options.destination.overwrite;

  std::set<std::string> planned;
  std::vector<PlannedFile> plan;
  plan.reserve(sources.size());
  for (const std::string& source : sources) {
    PlannedFile file{source, logNameOf(source, logFolder), {}, false, {}};
    std::string name = outputName(bareName(source), options.format, options.destination);
    // Each copy name is longer than the one before, so this ends; the bound keeps a name
    // within what a file system holds.
    for (int attempt = 0; attempt < 1000 && name.size() < 250; ++attempt) {
      const std::string path = prefix + name;
      struct stat st{};
      // lstat counts a symbolic link as taken even when its target is missing.
      const bool exists = ::lstat(path.c_str(), &st) == 0;
      if (!planned.count(path) && (!exists || overwrite)) {
        struct stat target{};
        // stat follows the link to the real file, so its identity is compared with the sources.
        if (exists && ::stat(path.c_str(), &target) == 0 &&
            sourceIds.count({target.st_dev, target.st_ino})) {
          file.refusal = path + " not saved: it would replace a source file";
        } else {
          file.output = path;
          file.overwrite = exists;
          planned.insert(path);
        }
        break;
      }
      name = copyName(name);
    }
    // When every attempt is used up, the refusal names the last candidate tried.
    if (file.output.empty() && file.refusal.empty())
      file.refusal = prefix + name + " not saved: no free file name";
    plan.push_back(std::move(file));
  }
  return plan;
}

}  // namespace ovbatch
