// The sources of a batch given on a command line: files, folders and lists of files.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace ovbatch {

// Negative, zero or positive as `a` sorts before, with or after `b` in the file list: case
// ignored, runs of digits compared as numbers ("img2" before "img10"); names equal but for
// case or leading zeros are told apart by their bytes.
int naturalCompare(std::string_view a, std::string_view b);

// True when the engine reads files of this name's extension.
bool hasPictureExtension(const std::string& name);

// Absolute paths of the sources: files as given, folders as their picture files (no hidden
// files, no subfolders) in file-list order. A source that does not exist stays in the list,
// so that the run reports it. `error` names a folder that cannot be read.
std::vector<std::string> expandSources(const std::vector<std::string>& sources, std::string& error);

// Paths read from `in`, one per line or separated by NUL bytes; empty entries are skipped.
std::vector<std::string> readFileList(std::FILE* in, bool nullSeparated);

// The deepest folder holding every one of the absolute `files`.
std::string commonFolder(const std::vector<std::string>& files);

}  // namespace ovbatch
