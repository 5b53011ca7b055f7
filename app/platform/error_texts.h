// The texts of the program's own numbered errors and of the engine's error codes.
#pragma once

#include <QStringList>

namespace ovplatform {

inline constexpr char kErrorCaption[] = "Orvix Viewer 3";

// The text of a program error code; "An unknown error has occured" for other codes.
QString programErrorText(int code);
// The text of an engine error code; "ORV Error #<code>" for codes without their own.
QString engineErrorText(int code);

// Takes `count` errors off the engine's list (oldest first), as texts.
QStringList takeEngineErrors(int count);
// AddEngineErrors: the same texts, each as "  <text>", appended to `lines`.
void AddEngineErrors(QStringList& lines, int count);

}  // namespace ovplatform
