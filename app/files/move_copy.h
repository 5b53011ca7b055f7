// "Move Copy 1".."8": the current picture's file copied or moved into a move/copy folder,
// its description going with it.
#pragma once

#include <QString>

namespace ovfiles {

class ShellFileOps;
class FolderList;

struct MoveCopy {
  int number = 1;        // the folder's entry; outside 1..8 the first
  bool move = false;     // else copy
  bool confirm = false;  // "Confirm At Move / Copy File": ask first
};

// `file` (full path) into folder `how.number` of `folders`. Without a file: "No file
// selected." A copy gives the target the source's description; a move writes the target's
// line first and removes the source's only after the move succeeded. A failure is shown with
// its reason and leaves the descriptions as they were. True when done.
bool moveCopyFile(ShellFileOps& ops, const FolderList& folders, const QString& file,
                  const MoveCopy& how);

}  // namespace ovfiles
