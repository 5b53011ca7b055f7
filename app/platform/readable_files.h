// The picture files the engine can read, by their extensions in the engine's format table.
#pragma once

#include <QStringList>

namespace ovplatform {

// "*.bmp", "*.jpg", ...: one pattern per extension of a readable format.
QStringList readableFilePatterns();

}  // namespace ovplatform
