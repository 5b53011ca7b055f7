/*
 * Turns the words after the batch command into a BatchCommand. Each word not starting with "--" is
 * a source, and value options take the word that follows them. Format, TIFF compression and depth
 * go through the choice rules, so forced depths behave the same as elsewhere. Options are applied
 * in order, so a later option overrides an earlier one that sets the same field. Checks that
 * depend on several options run once after the loop: reduction against the final depth, --fill and
 * --no-enlarge against the size mode, having any work, and having any source. The result is an
 * empty string on success, or the first error text, with `command` possibly partly filled.
 */
#include "batch/batch_arguments.h"

#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

#include "batch/choice_rules.h"
#include "batch/target_formats.h"
#include "ovengine/ovengine.h"

namespace ovbatch {
namespace {

// The whole text must be a base-10 number within lo..hi: "12" gives 12, while "12px", "" or "101"
// with hi 100 give nullopt; a non-zero `*end` means characters followed the digits.
std::optional<int> number(const std::string& text, int lo, int hi) {
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end || v < lo || v > hi) return std::nullopt;
  return static_cast<int>(v);
}

// "a,b,c,d" or "WxH" into `count` numbers of at least `lo`.
std::optional<std::vector<int>> numbers(const std::string& text, char separator, size_t count,
                                        int lo) {
  // Splits on `separator` for all values but the last, which takes the rest of the text, so an
  // extra part makes the last value fail: "1,2,3,4,5" with count 4 reads "4,5" as the fourth value
  // and is refused. Each value is limited to lo..2^20, and too few separators give nullopt.
  std::vector<int> values;
  size_t at = 0;
  while (values.size() < count) {
    const size_t end = values.size() + 1 < count ? text.find(separator, at) : text.size();
    if (end == std::string::npos) return std::nullopt;
    const std::optional<int> v = number(text.substr(at, end - at), lo, 1 << 20);
    if (!v) return std::nullopt;
    values.push_back(*v);
    at = end + 1;
  }
  return values;
}

// A map lookup that gives nullopt for a name not in the table, so each option can reject an
// unknown word with its `bad` text.
template <typename T>
std::optional<T> lookup(const std::map<std::string, T>& names, const std::string& name) {
  const auto it = names.find(name);
  if (it == names.end()) return std::nullopt;
  return it->second;
}

// Option words to engine TIFF compression codes; the tables below map option words in the same way
// for their own options.
const std::map<std::string, int> kTiffCompressions = {
    {"none", IG_COMPRESSION_NONE},       {"lzw", IG_COMPRESSION_LZW},
    {"packbits", IG_COMPRESSION_PACKED_BITS}, {"ccitt3", IG_COMPRESSION_CCITT_G3},
    {"ccitt3-2d", IG_COMPRESSION_CCITT_G3_2D}, {"ccitt4", IG_COMPRESSION_CCITT_G4}};
const std::map<std::string, Rotation> kRotations = {
    {"90", Rotation::kRotate90}, {"270", Rotation::kRotate90Counterclockwise},
    {"180", Rotation::kRotate180}, {"mirror-h", Rotation::kHorizontalMirror},
    {"mirror-v", Rotation::kVerticalMirror}};
const std::map<std::string, CropIf> kCropIf = {
    {"all", CropIf::kAll}, {"min", CropIf::kMinimum}, {"max", CropIf::kMaximum}};
const std::map<std::string, SizeRule> kSizeRules = {
    {"both", SizeRule::kWidthAndHeight}, {"width", SizeRule::kWidth}, {"height", SizeRule::kHeight}};
// Filter numbers 0..6 index kFilterNames in the per-file job, so this order must match that list.
const std::map<std::string, int> kFilters = {{"nearest", 0}, {"bilinear", 1}, {"hermite", 2},
                                             {"bell", 3},    {"bicubic", 4},  {"lanczos3", 5},
                                             {"mitchell", 6}};
const std::map<std::string, TargetDepth> kDepths = {
    {"1", TargetDepth::k1}, {"4", TargetDepth::k4}, {"8", TargetDepth::k8}, {"24", TargetDepth::k24}};
const std::map<std::string, ReduceMethod> kMethods = {
    {"gray", ReduceMethod::kGray},           {"average", ReduceMethod::kAverage},
    {"bayer", ReduceMethod::kBayer},         {"diffuse", ReduceMethod::kDiffuse},
    {"halftone", ReduceMethod::kHalftone},   {"optimized", ReduceMethod::kOptimized},
    {"median", ReduceMethod::kMedian},       {"popular", ReduceMethod::kPopular}};

// The methods of each depth's reduction dialog.
bool methodFits(ReduceMethod m, TargetDepth depth) {
  using M = ReduceMethod;
  // Only 1, 4 and 8 bits have methods; the caller has already refused other depths through
  // reductionFor before asking.
  switch (depth) {
    case TargetDepth::k1:
      return m == M::kGray || m == M::kAverage || m == M::kBayer || m == M::kDiffuse || m == M::kHalftone;
    case TargetDepth::k4: return m == M::kOptimized || m == M::kBayer || m == M::kDiffuse;
    case TargetDepth::k8: return m == M::kOptimized || m == M::kMedian || m == M::kPopular;
    default: return false;
  }
}

// The level a method takes when none is given: a threshold, or the depth's colour count.
int defaultLevel(ReduceMethod m, TargetDepth depth) {
  // Colour-count methods default to the full palette of the depth, 16 for 4 bits and 256
  // otherwise; the threshold methods default to 128.
  if (m == ReduceMethod::kOptimized || m == ReduceMethod::kMedian || m == ReduceMethod::kPopular)
    return depth == TargetDepth::k4 ? 16 : 256;
  return 128;
}

// Accepts "black", "white" or "#RRGGBB" in hex, and swaps the red and blue bytes so red ends in
// the low byte: "#ff8000" gives 0x0080ff. Any other length, a missing '#' or a non-hex character
// gives nullopt.
std::optional<uint32_t> colourRef(const std::string& text) {
  if (text == "black") return 0u;
  if (text == "white") return 0xffffffu;
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  char* end = nullptr;
  const unsigned long rgb = std::strtoul(text.c_str() + 1, &end, 16);
  if (*end) return std::nullopt;
  return static_cast<uint32_t>(((rgb & 0xff) << 16) | (rgb & 0xff00) | ((rgb >> 16) & 0xff));
}

}  // namespace

// The help text of the batch command; the option names and words it lists must match the tables
// and checks in parseBatchArguments.
const char* batchUsage() {
  return "usage: ovimg batch [OPTIONS] SOURCE...\n"
         "  SOURCE: picture files or folders (their pictures, in file-list order)\n"
         "  --files-from LIST   read sources from LIST ('-' = standard input), with --null NUL-separated\n"
         "  --dest DIR          destination folder (default: Batch(m_d_yy_hh_mm) in the sources' folder)\n"
         "  --to EXT|original   target format by extension (bmp clp dcx eps gif ico jpg pct pcx png\n"
         "                      psd ras sgi tga tif wmf xbm xpm xwd) or the source's own\n"
         "  --quality Q         JPEG quality 1..100 (default 100)\n"
         "  --tiff-compression none|lzw|packbits|ccitt3|ccitt3-2d|ccitt4\n"
         "  --gray              convert to grayscale\n"
         "  --crop-rect L,T,W,H | --crop-center W,H | --crop-margins L,T,R,B\n"
         "  --crop-if all|min|max  --expected WxH  (crop only pictures at least/at most this size)\n"
         "  --rotate 90|270|180|mirror-h|mirror-v\n"
         "  --size WxH [--keep both|width|height] [--fill COLOR] [--no-enlarge]  |  --percent P\n"
         "  --filter nearest|bilinear|hermite|bell|bicubic|lanczos3|mitchell|none  (default bicubic)\n"
         "  --depth 1|4|8|24 [--reduce METHOD] [--level N] [--keep-lower-depths]\n"
         "                      METHOD: gray average bayer diffuse halftone (1), optimized bayer\n"
         "                      diffuse (4), optimized median popular (8)\n"
         "  --prefix TEXT | --suffix TEXT   added to each output name\n"
         "  --overwrite         replace files that were in the destination before the run\n"
         "  --log FILE|-        append the log to FILE or standard output; --no-log for none\n"
         "  --jobs N            worker threads (default: one per core)\n"
         "exit: 0 all written, 1 some failed, 2 nothing started, 128+n after signal n\n";
}

std::string parseBatchArguments(const std::vector<std::string>& args, BatchCommand& command) {
  BatchOptions& o = command.options;
  // Method and level are held until the loop ends, because they apply to whatever depth is finally
  // chosen, in any order of --depth, --reduce and --level.
  std::optional<ReduceMethod> method;
  std::optional<int> level;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A word not starting with "--" is a source, including "-" and single-dash words.
    if (arg.size() < 2 || arg.compare(0, 2, "--") != 0) {
      command.sources.push_back(arg);
      continue;
    }
    // Options without a value.
    if (arg == "--gray") { o.format.grayscale = true; continue; }
    if (arg == "--no-enlarge") { o.resize.dontExpand = true; continue; }
    if (arg == "--keep-lower-depths") { o.format.keepLowerDepths = true; continue; }
    if (arg == "--overwrite") { o.destination.overwrite = true; continue; }
    if (arg == "--no-log") { command.log = {LogTarget::kNone, {}}; continue; }
    if (arg == "--null") { command.nullSeparated = true; continue; }
    // Every word after "--" is a source, even one starting with "--".
    if (arg == "--") {
      command.sources.insert(command.sources.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      break;
    }
    // Every remaining option takes a value. An unknown option at the very end gets this message;
    // one followed by a word takes that word as its value and is reported by the final else.
    if (i + 1 >= args.size()) return "unknown option or missing value: " + arg;
    const std::string& value = args[++i];
    const std::string bad = "bad value for " + arg + ": '" + value + "'";
    if (arg == "--dest") {
      o.destination.folder = value;
    } else if (arg == "--files-from") {
      command.filesFrom = value;
    } else if (arg == "--to") {
      // An extension the format table does not know gives index 0, the same as "original", so only
      // the literal word "original" may yield 0.
      const int index = value == "original" ? kOriginalFormat : targetFormatForExtension(value);
      if (index == kOriginalFormat && value != "original") return bad;
      // chooseFormat may force a depth (1 bit for EPS and XBM, 8 for GIF and ICO, TIFF by its
      // compression) or release a forced one.
      chooseFormat(o.format, index);
    } else if (arg == "--quality") {
      const auto q = number(value, 1, 100);
      if (!q) return bad;
      o.format.jpegQuality = *q;
    } else if (arg == "--tiff-compression") {
      const auto c = lookup(kTiffCompressions, value);
      if (!c) return bad;
      // Stored even when the format is not TIFF yet; it forces a depth only once TIFF is the
      // target.
      chooseTiffCompression(o.format, *c);
    } else if (arg == "--crop-rect" || arg == "--crop-center" || arg == "--crop-margins") {
      // --crop-center takes W,H and leaves left and top as they were. The other two take four
      // numbers, and --crop-margins stores them as left, top, right and bottom in the same four
      // fields.
      const size_t count = arg == "--crop-center" ? 2 : 4;
      const auto v = numbers(value, ',', count, 0);
      if (!v) return bad;
      o.crop.mode = arg == "--crop-margins" ? CropMode::kSpecifiedDimensions : CropMode::kLocationAndSize;
      o.crop.center = arg == "--crop-center";
      if (count == 2) {
        o.crop.width = (*v)[0], o.crop.height = (*v)[1];
      } else {
        o.crop.left = (*v)[0], o.crop.top = (*v)[1], o.crop.width = (*v)[2], o.crop.height = (*v)[3];
      }
    } else if (arg == "--crop-if") {
      const auto c = lookup(kCropIf, value);
      if (!c) return bad;
      o.crop.cropIf = *c;
    } else if (arg == "--expected") {
      const auto v = numbers(value, 'x', 2, 1);
      if (!v) return bad;
      o.crop.expectedWidth = (*v)[0], o.crop.expectedHeight = (*v)[1];
    } else if (arg == "--rotate") {
      const auto r = lookup(kRotations, value);
      if (!r) return bad;
      o.rotation = *r;
    } else if (arg == "--size") {
      const auto v = numbers(value, 'x', 2, 1);
      if (!v) return bad;
      o.resize.mode = ResizeMode::kDefinedSize;
      o.resize.width = (*v)[0], o.resize.height = (*v)[1];
    } else if (arg == "--keep") {
      const auto r = lookup(kSizeRules, value);
      if (!r) return bad;
      o.resize.rule = *r;
    } else if (arg == "--fill") {
      const auto c = colourRef(value);
      if (!c) return bad;
      o.resize.fill = true;
      o.resize.fillColour = *c;
    } else if (arg == "--percent") {
      // --size and --percent both set the resize mode, so the last one given decides it.
      const auto p = number(value, 0, 10000);
      if (!p) return bad;
      o.resize.mode = ResizeMode::kPercent;
      o.resize.percent = *p;
    } else if (arg == "--filter") {
      // "none" turns resampling off but keeps the previous filter number.
      if (value == "none") {
        o.resize.resample = false;
      } else {
        const auto f = lookup(kFilters, value);
        if (!f) return bad;
        o.resize.resample = true;
        o.resize.filter = *f;
      }
    } else if (arg == "--depth") {
      const auto d = lookup(kDepths, value);
      if (!d) return bad;
      // Refused while TIFF with LZW or CCITT is already chosen. Given before those options, the
      // depth is accepted and later overwritten by the forced one.
      if (depthLocked(o.format)) return "--depth: the TIFF compression fixes the depth";
      chooseDepth(o.format, *d);
    } else if (arg == "--reduce") {
      method = lookup(kMethods, value);
      if (!method) return bad;
    } else if (arg == "--level") {
      // The level may run from 0 to 256.
      level = number(value, 0, 256);
      if (!level) return bad;
    } else if (arg == "--prefix" || arg == "--suffix") {
      // Prefix and suffix share one field, so the last one given wins, and the text must hold none
      // of the forbidden name characters.
      if (!isAllowedName(value)) return arg + ": a filename cannot contain the characters \\ / : * ? \" < > |";
      o.destination.addition = value;
      o.destination.additionBefore = arg == "--prefix";
    } else if (arg == "--log") {
      // "-" means standard output; any other value names a file that is appended to.
      command.log = value == "-" ? LogTarget{LogTarget::kStandardOutput, {}}
                                 : LogTarget{LogTarget::kFile, value};
    } else if (arg == "--jobs") {
      const auto j = number(value, 1, 256);
      if (!j) return bad;
      command.jobs = *j;
    } else {
      return "unknown option: " + arg;
    }
  }
  const TargetDepth depth = o.format.depth;
  // Example: --depth 4 --reduce optimized stores {optimized, 16}; --depth 8 --level 64 keeps the
  // slot's method and sets its level to 64; --reduce with no depth is refused.
  if (method || level) {
    Reduction* slot = reductionFor(o.format, depth);
    if (!slot) return "--reduce and --level need --depth 1, 4 or 8";
    if (method && !methodFits(*method, depth)) return "--reduce: that method does not make this depth";
    // Without --reduce, the slot keeps its method, and also its value when no --level is given. A
    // new method given without a level takes defaultLevel instead of the old value.
    const ReduceMethod m = method.value_or(slot->method);
    *slot = {m, level.value_or(method ? defaultLevel(m, depth) : slot->value)};
  }
  // Checked after the loop, so the order of --size, --keep, --fill and --no-enlarge does not
  // matter; --percent together with --fill is refused here.
  const bool widthAndHeight =
      o.resize.mode == ResizeMode::kDefinedSize && o.resize.rule == SizeRule::kWidthAndHeight;
  if (!widthAndHeight && (o.resize.fill || o.resize.dontExpand))
    return "--fill and --no-enlarge need --size with --keep both";
  // A run needs at least one of crop, rotation, resize, depth change, grayscale, or a target
  // format other than the original.
  if (!canProcess(o)) return "nothing to do: choose at least one operation or a target format";
  // --files-from alone is enough; the list itself is not read here, so an empty list passes this
  // check.
  if (command.sources.empty() && command.filesFrom.empty()) return "no sources given";
  return {};
}

}  // namespace ovbatch
