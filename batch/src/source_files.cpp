/*
 * Turns the command-line sources into an ordered list of picture files and finds the folder they
 * share. The readable extensions come from the engine's format table once. A folder source expands
 * to its visible regular picture files, sorted in natural order, while any other source is passed
 * on as an absolute path. File lists can also be read from a stream, one path per line or per NUL.
 */
#include "batch/source_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

#include "ovengine/ovengine.h"

namespace ovbatch {
namespace fs = std::filesystem;
namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  return text;
}

const std::set<std::string>& pictureExtensions() {
  // The set is built once, on first use, from every readable format's semicolon-separated
  // extension list; empty entries are skipped.
  static const std::set<std::string> extensions = [] {
    std::set<std::string> all;
    const OV_FORMAT_INFO* table = nullptr;
    const int32_t count = OV_format_table(&table);
    for (int32_t i = 0; i < count; ++i) {
      if (!table[i].can_read) continue;
      std::string_view list = table[i].extensions;
      while (!list.empty()) {
        const size_t end = std::min(list.find(';'), list.size());
        if (end > 0) all.insert(std::string(list.substr(0, end)));
        list.remove_prefix(std::min(end + 1, list.size()));
      }
    }
    return all;
  }();
  return extensions;
}

}  // namespace

int naturalCompare(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const unsigned char ca = a[i], cb = b[j];
    // Digit runs compare as numbers. Leading zeros are skipped, a shorter run is smaller, and runs
    // of equal length compare digit by digit. "img9" sorts before "img10".
    if (std::isdigit(ca) && std::isdigit(cb)) {
      size_t ie = i, je = j;
      while (ie < a.size() && a[ie] == '0') ++ie;
      while (je < b.size() && b[je] == '0') ++je;
      size_t ia = ie, jb = je;
      while (ia < a.size() && std::isdigit(static_cast<unsigned char>(a[ia]))) ++ia;
      while (jb < b.size() && std::isdigit(static_cast<unsigned char>(b[jb]))) ++jb;
      if (ia - ie != jb - je) return ia - ie < jb - je ? -1 : 1;
      if (const int c = a.substr(ie, ia - ie).compare(b.substr(je, jb - je))) return c;
      i = ia, j = jb;
      continue;
    }
    // Other characters compare without regard to case.
    const int la = std::tolower(ca), lb = std::tolower(cb);
    if (la != lb) return la < lb ? -1 : 1;
    ++i, ++j;
  }
  if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
  // Names that compare equal so far, such as "a007" and "a7" or "A1" and "a1", are still ordered,
  // so the sort is deterministic.
  return a.compare(b);
}

bool hasPictureExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  // dot > 0 keeps a name like ".jpg" from counting as an extension.
  return dot != std::string::npos && dot > 0 && pictureExtensions().count(lower(name.substr(dot + 1)));
}

std::vector<std::string> expandSources(const std::vector<std::string>& sources, std::string& error) {
  std::vector<std::string> files;
  for (const std::string& source : sources) {
    const fs::path path = fs::absolute(source).lexically_normal();
    std::error_code ec;
    // A source that is not a directory, including one that does not exist, is passed on unchecked.
    if (!fs::is_directory(path, ec)) {
      files.push_back(path.string());
      continue;
    }
    std::vector<std::string> names;
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      std::error_code kind;
      // Hidden names are skipped. is_regular_file follows symbolic links, so a link to a picture
      // is kept.
      if (name[0] == '.' || !it->is_regular_file(kind) || !hasPictureExtension(name)) continue;
      names.push_back(name);
    }
    // An error while reading any folder discards the whole result.
    if (ec) {
      error = path.string() + ": " + ec.message();
      return {};
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return naturalCompare(a, b) < 0; });
    for (const std::string& name : names) files.push_back((path / name).string());
  }
  return files;
}

std::vector<std::string> readFileList(std::FILE* in, bool nullSeparated) {
  std::vector<std::string> paths;
  std::string current;
  const int separator = nullSeparated ? '\0' : '\n';
  for (int c; (c = std::fgetc(in)) != EOF;) {
    if (c == separator) {
      // Empty entries, such as blank lines, are skipped.
      if (!current.empty()) paths.push_back(current);
      current.clear();
    } else if (nullSeparated || c != '\r') {
      current.push_back(static_cast<char>(c));
    }
  }
  if (!current.empty()) paths.push_back(current);
  return paths;
}

// The result is the leading path components shared by every file's parent folder. "/a/b/x.jpg" and
// "/a/c/y.jpg" give "/a", and files with nothing in common give an empty string.
std::string commonFolder(const std::vector<std::string>& files) {
  if (files.empty()) return {};
  fs::path common = fs::path(files.front()).parent_path();
  for (const std::string& file : files) {
    const fs::path folder = fs::path(file).parent_path();
    fs::path shared;
    for (auto a = common.begin(), b = folder.begin(); a != common.end() && b != folder.end() && *a == *b;
         ++a, ++b)
      shared /= *a;
    common = shared;
  }
  return common.string();
}

}  // namespace ovbatch
