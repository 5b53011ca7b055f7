// The user's trash (the freedesktop one): files the program replaces or deletes go there.
#pragma once

#include <QString>

namespace ovplatform {

// Moves `file` to the trash. False, with the file left where it was, when there is no trash
// to take it. (The trash folder is made first: without it Qt would move the file into a
// "files" folder under the working folder.)
bool moveToTrash(const QString& file);

}  // namespace ovplatform
