// App_Mode: the program's 32-bit word of options, most of them check boxes of the options
// dialog.
#pragma once

#include <QtGlobal>

namespace ovsettings {

class RegStore;

class AppMode {
 public:
  enum Bit : quint32 {
    kSavePromptOnModified = 0x1,
    kToolbarCaptions = 0x2,
    kSkipHandOver = 0x4,  // start a second full copy instead of handing the file over
    kNoSplash = 0x8,
    kAutoAssociate = 0x10,
    kQuickEscape = 0x20,
    kStartMaximised = 0x40,
    kConfirmMoveCopy = 0x80,
    kPrintOrientationWarning = 0x100,
    kShowPrinterDialog = 0x200,
    kShowThumbnailOptionDialog = 0x400,
    kKept800 = 0x800,  // no check box; the options dialog keeps the stored value
    kKept1000 = 0x1000,
    kUseDefaultSaveFolder = 0x2000,
    kStatusBarHelp = 0x4000,
    kMidiAutoRepeat = 0x8000,
    kPromptQuickDelete = 0x10000,
    kKept20000 = 0x20000,
    kTwainBufferedMemory = 0x40000,
    kTwainSavePrompt = 0x80000,
    kSwapRedBlueAtScan = 0x100000,
    kShowPcdSizeDialog = 0x200000,
    kShowMultiPageDialog = 0x400000,
    kUseCustomFilters = 0x800000,
    kProgressOnlyForLargeFiles = 0x1000000,  // above "ProgressKbValue"; clear: every load
    kMenuFlat = 0x2000000,
    kMenuEnhanced = 0x4000000,
    kMenuStandard = 0x8000000,
    kMenuGradientBar = 0x10000000,
    kLocateOpenedFile = 0x20000000,
    kAddToMru = 0x80000000,
  };

  // The bits the menu style message carries.
  static constexpr quint32 kMenuStyleBits =
      kMenuFlat | kMenuEnhanced | kMenuStandard | kMenuGradientBar;

  static constexpr quint32 kDefault = 0x126D4FC3;
  static constexpr char kSection[] = "AppMode";
  static constexpr char kValueName[] = "App_Mode";

  constexpr AppMode() = default;
  constexpr explicit AppMode(quint32 bits) : bits_(bits) {}

  // The stored word; the default when it is missing or not a DWORD.
  static AppMode load(const RegStore& store);
  bool save(RegStore& store) const;

  constexpr quint32 bits() const { return bits_; }
  constexpr bool has(Bit bit) const { return (bits_ & bit) != 0; }
  constexpr void set(Bit bit, bool on) { bits_ = on ? bits_ | bit : bits_ & ~quint32{bit}; }
  // The bits of `mask` taken from `other`, the rest kept.
  constexpr void take(const AppMode& other, quint32 mask) {
    bits_ = (bits_ & ~mask) | (other.bits_ & mask);
  }

 private:
  quint32 bits_ = kDefault;
};

}  // namespace ovsettings
