#include <vector>

#include "codecs/codec.h"
#include "ovengine/ovengine.h"

namespace {

// Every format code the program has a word for: its name, the file name extensions it
// recognises (the one written first), its place in the save dialog's type list and its entry
// there. The entries keep their spelling, such as the "IC0" with a zero of the icons. Codes
// without a codec keep their names for files described elsewhere.
struct FormatRow {
  int32_t format;
  const char* name;  // null: shown as "Error"
  const char* extensions;
  int32_t save_index;
  const char* save_caption;  // the save dialog's entry, with its leading blank; "" for none
};

constexpr FormatRow kFormats[] = {
    {0, "Unknown", "", -1, ""},
    {1, "ATT", "", -1, ""},
    {IG_FORMAT_BMP, "Windows Bitmap (BMP)", "bmp;dib;rle", 1, " Windows Bitmap file (*.BMP)"},
    {3, "Brooktrout (301)", "", -1, ""},
    {IG_FORMAT_CAL, "CALS Raster (CAL)", "", -1, ""},
    {IG_FORMAT_CLP, "Windows Clipboard (CLP)", "clp", 2, " Windows Clipboard (*.CLP)"},
    {IG_FORMAT_CUT, "Dr. Halo CUT", "", -1, ""},
    {IG_FORMAT_DCX, "Multipage PCX", "dcx", 3, " DCX (Multi Page PCX) (*.DCX)"},
    {9, nullptr, "", 30, ""},  // a place in the type list, but no name and no codec
    {IG_FORMAT_EPS, "EPS", "eps", 4, " Encapsulated Postscript (*.EPS)"},
    {IG_FORMAT_IMG, "GEM Image (IMG)", "img", 32, ""},
    {IG_FORMAT_GIF, "Compuserve GIF", "gif", 5, " GIF (*.GIF)"},
    {16, "IBM IOCA", "", -1, ""},
    {IG_FORMAT_ICO, "Windows ICON (ICO)", "ico", 6, " Windows icons(*.IC0)"},
    {18, "IFF/Ilbm", "", -1, ""},
    {20, "Imnet (IMT)", "", -1, ""},
    {IG_FORMAT_JPG, "JPEG-JFIF", "jpg;jpeg;jif;jiff", 7, " JPEG (*.JPG)"},
    {22, "Kofax (KFX)", "", -1, ""},
    {23, "Laser Data (LV)", "", -1, ""},
    {IG_FORMAT_MAC, "Macpaint (MAC)", "", -1, ""},
    {25, "Microsoft Paint (MSP)", "", -1, ""},
    {26, "IBM MO:DCA", "", -1, ""},
    {27, "NCR", "", -1, ""},
    {IG_FORMAT_PBM, "Portable Bitmap", "", -1, ""},
    {IG_FORMAT_PCD, "Photo CD (PCD)", "pcd", 31, ""},
    {IG_FORMAT_PCT, "Macintosh Pict (PCT)", "pct;pict", 8, " PICT (*.PCT)"},
    {IG_FORMAT_PCX, "PC Paintbrush (PCX)", "pcx", 9, " PCX (*.PCX)"},
    {IG_FORMAT_PNG, "Portable Network Graphics (PNG)", "png", 10, " PNG (*.PNG)"},
    {IG_FORMAT_PSD, "Photoshop (PSD)", "psd", 11, " Photo Shop (*.PSD)"},
    {IG_FORMAT_RAS, "Sun Raster (RAS)", "ras", 12, " Sun Raster (*.RAS)"},
    {IG_FORMAT_SGI, "Silicon Graphics (SGI)", "sgi;rgb", 13, " Silicon Graphics (*.SGI)"},
    {IG_FORMAT_TGA, "Targa (TGA)", "tga", 14, " Targa (*.TGA)"},
    {IG_FORMAT_TIF, "Tagged Image Format TIFF", "tif;tiff", 15, " Tagged Image Format (*.TIF)"},
    {IG_FORMAT_TXT, "ASCII Text (TXT)", "txt", 33, ""},
    {IG_FORMAT_WPG, "Wordperfect (WPG)", "wpg", 34, ""},
    {IG_FORMAT_XBM, "X Bitmap (XBM)", "xbm", 17, " XBM (*.XBM)"},
    {IG_FORMAT_WMF, "Windows MetaFile (WMF)", "wmf", 16, " Windows metafile (*.WMF)"},
    {IG_FORMAT_XPM, "X Pixmap (XPM)", "xpm", 18, " XPM (*.XPM)"},
    {IG_FORMAT_XWD, "X Window Dump (XWD)", "xwd", 19, " X Windows Dump (*.XWD)"},
    {IG_FORMAT_DCM, "DICOM (DCM)", "", -1, ""},
    {49, "AFX", "", -1, ""},
    {50, "FlashPix", "", -1, ""},
    {52, "AVI", "", -1, ""},
    // Written after the old save list's 19 entries, so that none of its indexes changes.
    {IG_FORMAT_WEBP, "WebP", "webp", 20, " WebP (*.WEBP)"},
    {IG_FORMAT_AVIF, "AVIF", "avif", 21, " AVIF (*.AVIF)"},
    {IG_FORMAT_HEIF, "HEIF", "heic;heif", 22, " HEIF (*.HEIC)"},
    {IG_FORMAT_JXL, "JPEG XL", "jxl", 23, " JPEG XL (*.JXL)"},
};

const FormatRow* rowOf(int32_t format) {
  for (const FormatRow& row : kFormats)
    if (row.format == format) return &row;
  return nullptr;
}

// The rows a codec of this build reads, with what the codecs say they can do.
std::vector<OV_FORMAT_INFO> readableFormats() {
  std::vector<OV_FORMAT_INFO> table;
  for (const FormatRow& row : kFormats) {
    const ov::Codec* codec = ov::codecForFormat(row.format);
    if (!codec) continue;
    table.push_back({row.format, row.name, row.extensions, 1, codec->canSave() ? 1 : 0,
                     row.save_index, row.save_caption});
  }
  return table;
}

}  // namespace

extern "C" {

const char* OV_format_name(int32_t format) {
  const FormatRow* row = rowOf(format);
  return row && row->name ? row->name : "Error";
}

const char* OV_compression_name(int32_t compression) {
  switch (compression) {
    case 0:
      return "None";
    case 1:
      return "Packed Bits";
    case 2:
      return "Huffman";
    case 3:
      return "Group 3";
    case 4:
      return "Group 4";
    case 5:
      return "Group 3 2D";
    case 6:
      return "JPEG";
    case 7:
      return "Run Length Encoding";
    case 8:
      return "LZW";
    case 9:
      return "ABIC (bilevel)";
    case 10:
      return "ABIC Concatenated";
    case 11:
      return "JBIG";
    case 12:
      return "Single Color";
    case 15:
      return "IBM MMR";
    case IG_COMPRESSION_LOSSY:
      return "Lossy";
    case IG_COMPRESSION_LOSSLESS:
      return "Lossless";
    default:
      return "UNKNOWN";
  }
}

int32_t OV_save_format_index(int32_t format) {
  const FormatRow* row = rowOf(format);
  return row ? row->save_index : -1;
}

int32_t OV_format_table(const OV_FORMAT_INFO** table) {
  static const std::vector<OV_FORMAT_INFO> formats = readableFormats();
  if (table) *table = formats.data();
  return static_cast<int32_t>(formats.size());
}

}  // extern "C"
