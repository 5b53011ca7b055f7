// The commands of the file information panel on its mask: the "File Info Display" dialog's
// entries, "Show File Information", the pop-up menu's bits and "Default", and where the
// splitter above the panel goes.
#pragma once

#include <QString>
#include <array>

#include "documents/file_information.h"

namespace ovdocs {

struct FileInfoEntry {
  const char* caption;
  FileInfoBit bit;
};

// The 13 entries of "File Info Display" in the dialog's order, one line bit each.
inline constexpr std::array<FileInfoEntry, 13> kFileInfoEntries = {{
    {"Show File Path", kInfoFolder},
    {"Show File Name", kInfoName},
    {"Show File Type", kInfoType},
    {"Show Compression Type", kInfoCompression},
    {"Show Color Depth (Bits Per Pixel)", kInfoBits},
    {"Show Image Size (In Device Units)", kInfoImageSize},
    {"Show Resolution (dpi)", kInfoResolution},
    {"Show Printable Size (In Inches)", kInfoPrintSize},
    {"Show FIle Date", kInfoDate},  // spelt as the program always showed it
    {"Show File Size", kInfoDiskSize},
    {"Show DIB Size (Size in memory)", kInfoMemorySize},
    {"Show Image Pages in Multi-Page Files", kInfoPage},
    {"Show Image Load Time", kInfoLoadTime},
}};

// The pop-up menu's "Default" and the mask of a missing setting.
inline constexpr quint32 kDefaultFileInfoMask = 4089;

// The dialog's OK: the list shown, with exactly the checked lines (other bits are dropped).
quint32 fileInfoMaskFromDialog(quint32 checkedBits);
// "Show File Information": bit 0x1 toggled.
quint32 toggleFileInfoShown(quint32 mask);

// The splitter above the panel; its position is the height of the pane above it.
// Shown, the panel is 200 pixels high (less when the area is smaller); hidden, it is closed.
int fileInfoSplitterPosition(bool shown, int areaHeight);

struct FileInfoDrop {
  int position;
  quint32 mask;
};
// The user dropped the splitter at `position`: more than 20 pixels above the bottom shows the
// list where it was dropped; lower closes it and hides the list.
FileInfoDrop dropFileInfoSplitter(int position, int areaHeight, quint32 mask);

}  // namespace ovdocs
