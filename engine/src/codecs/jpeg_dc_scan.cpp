#include "codecs/jpeg_dc_scan.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "ovengine/ov_errors.h"

namespace ov {
namespace {

constexpr int kFastBits = 10;
// AC codes are stepped over several at a time through a table of this many bits.
constexpr int kRunBits = 14;
constexpr int64_t kMaxDc = int64_t{1} << 30;

// A Huffman table for decoding: codes of up to kFastBits bits by one lookup, longer ones by
// the canonical code ranges.
struct HuffmanTable {
  // (length << 8) | symbol; 0 when the code is longer than kFastBits.
  std::array<uint16_t, 1 << kFastBits> fast{};
  // For AC tables: the code and the value bits after it in one lookup, when they fit:
  // length of both (bits 0-4), run (bits 5-8), size (bits 9-12); 0 when they do not fit.
  std::array<uint16_t, 1 << kFastBits> ac{};
  // For AC tables: the whole codes with their value bits that the next kRunBits bits hold,
  // ending at an end of block: bits used (bits 0-3), coefficients stepped over (bits 4-10),
  // ended by an end of block (bit 11); 0 when not even one fits.
  std::array<uint16_t, 1 << kRunBits> run{};
  std::array<int32_t, 17> maxcode{};  // largest code of each length; -1 when none
  std::array<int32_t, 17> offset{};   // index of a length's first value minus its first code
  std::array<uint8_t, 256> values{};

  bool build(const JHUFF_TBL& table, bool ac_table) {
    int count = 0;
    for (int l = 1; l <= 16; ++l) count += table.bits[l];
    if (count > 256) return false;
    std::copy(table.huffval, table.huffval + count, values.begin());
    int32_t code = 0;
    int k = 0;
    for (int l = 1; l <= 16; ++l) {
      offset[l] = k - code;
      for (int i = 0; i < table.bits[l]; ++i, ++k, ++code) {
        if (code >= (1 << l)) return false;  // more codes than the length can hold
        if (l <= kFastBits) {
          const int spare = kFastBits - l;
          for (int fill = 0; fill < (1 << spare); ++fill)
            fast[(code << spare) | fill] = static_cast<uint16_t>(l << 8 | values[k]);
        }
      }
      maxcode[l] = table.bits[l] ? code - 1 : -1;
      code <<= 1;
    }
    if (!ac_table) return true;
    for (size_t i = 0; i < fast.size(); ++i) {
      if (!fast[i]) continue;
      const int length = fast[i] >> 8, symbol = fast[i] & 0xFF;
      const int run = symbol >> 4, size = symbol & 15;
      if (length + size <= kFastBits) ac[i] = static_cast<uint16_t>((length + size) | run << 5 | size << 9);
    }
    for (int bits = 0; bits < (1 << kRunBits); ++bits) run[bits] = stepsIn(bits);
    return true;
  }

  // The code of `length` bits at the top of `bits` (kRunBits wide) after `used` bits; -1 when
  // no code of up to the remaining bits matches.
  int symbolAt(int bits, int used, int& length) const {
    for (length = 1; used + length <= kRunBits; ++length) {
      const int32_t code = (bits >> (kRunBits - used - length)) & ((1 << length) - 1);
      if (code <= maxcode[length]) return values[offset[length] + code];
    }
    return -1;
  }

  // The entry of `run` for these kRunBits bits.
  uint16_t stepsIn(int bits) const {
    int used = 0, steps = 0, length = 0;
    for (;;) {
      const int symbol = symbolAt(bits, used, length);
      if (symbol < 0 || used + length + (symbol & 15) > kRunBits) break;
      const bool end_of_block = (symbol & 15) == 0 && symbol >> 4 != 15;
      const int step = end_of_block ? 0 : (symbol & 15) ? (symbol >> 4) + 1 : 16;
      if (steps + step > 63) break;  // more than any block holds: and it must fit 7 bits
      used += length + (symbol & 15);
      if (end_of_block) return static_cast<uint16_t>(used | steps << 4 | 1 << 11);
      steps += step;
    }
    return static_cast<uint16_t>(used | steps << 4);
  }
};

// Entropy-coded bytes: stuffed zeros removed, stopping at a marker. Bits wanted past the
// data read as zeros and are counted, so the caller can tell damaged data. A plain value
// that the block decoder copies into locals, so that the bit buffer stays in registers.
struct BitReader {
  const uint8_t* p;
  const uint8_t* end;
  uint64_t buffer = 0;
  int bits = 0;
  int padding = 0;  // zero bytes put in after the data ended
  bool at_marker = false;

  [[gnu::always_inline]] void fill() {
    // Most of the time the next bytes hold no 0xFF: take as many as fit at once.
    if (!at_marker && end - p >= 8 && bits < 16) {
      uint64_t v;
      std::memcpy(&v, p, sizeof v);
      v = __builtin_bswap64(v);
      const int n = (63 - bits) >> 3;  // at least 6: this runs with fewer than 16 bits left
      const uint64_t top = ~uint64_t{0} << (64 - 8 * n);
      const uint64_t inverted = ~v;  // 0xFF bytes become zero bytes
      const uint64_t zero_bytes = (inverted - 0x0101010101010101u) & ~inverted & 0x8080808080808080u;
      if (!(zero_bytes & top)) {
        buffer |= (v & top) >> bits;
        bits += 8 * n;
        p += n;
        return;
      }
    }
    while (bits <= 56) {
      uint64_t byte = 0;
      bool data = false;
      if (!at_marker && p < end) {
        if (*p != 0xFF) {
          byte = *p++;
          data = true;
        } else if (p + 1 < end && p[1] == 0x00) {
          byte = 0xFF;
          p += 2;
          data = true;
        } else {
          at_marker = true;
        }
      }
      padding += !data;
      buffer |= byte << (56 - bits);
      bits += 8;
    }
  }
  // At least 16 bits are in the buffer after this.
  [[gnu::always_inline]] uint32_t peek16() {
    if (bits < 16) fill();
    return static_cast<uint32_t>(buffer >> 48);
  }
  [[gnu::always_inline]] void skip(int n) {
    buffer <<= n;
    bits -= n;
  }
  [[gnu::always_inline]] int32_t take(int n) {
    if (n == 0) return 0;
    if (bits < n) fill();
    const auto v = static_cast<int32_t>(buffer >> (64 - n));
    skip(n);
    return v;
  }
  bool overrun() const { return padding > 0 && bits < padding * 8; }
  // At a restart: drops the rest of the byte and the marker RSTn after it.
  bool restart() {
    buffer = 0;
    bits = 0;
    padding = 0;
    while (p < end && *p == 0xFF && p + 1 < end && p[1] == 0xFF) ++p;
    if (end - p < 2 || p[0] != 0xFF || p[1] < 0xD0 || p[1] > 0xD7) return false;
    p += 2;
    at_marker = false;
    return true;
  }
};

int32_t extend(int32_t v, int size) { return v < (1 << (size - 1)) ? v - (1 << size) + 1 : v; }

// Decodes one symbol; -1 for a code no table entry has.
[[gnu::always_inline]] inline int decodeSymbol(BitReader& in, const HuffmanTable& t) {
  const uint32_t peek = in.peek16();
  if (const uint16_t e = t.fast[peek >> (16 - kFastBits)]) {
    in.skip(e >> 8);
    return e & 0xFF;
  }
  int l = kFastBits + 1;
  for (; l <= 16; ++l)
    if (static_cast<int32_t>(peek >> (16 - l)) <= t.maxcode[l]) break;
  if (l > 16) return -1;
  in.skip(l);
  return t.values[t.offset[l] + static_cast<int32_t>(peek >> (16 - l))];
}

// One block: adds its DC difference to `dc` and steps over its AC codes.
bool decodeBlock(BitReader& reader, const HuffmanTable& dct, const HuffmanTable& act, int64_t& dc) {
  BitReader in = reader;
  const int size = decodeSymbol(in, dct);
  if (size < 0 || size > 11) return false;
  if (size) dc += extend(in.take(size), size);
  if (dc > kMaxDc || dc < -kMaxDc) return false;
  for (int k = 1; k < 64;) {
    if (in.bits < 16) in.fill();
    // Several codes at once, when all of them still belong to this block.
    const uint16_t steps = act.run[in.buffer >> (64 - kRunBits)];
    const int used = steps & 15, stepped = (steps >> 4) & 127;
    const bool ended = steps >> 11;
    if (used && k + stepped + ended <= 64) {
      in.skip(used);
      if (ended) break;
      k += stepped;
      continue;
    }
    int run, size_ac;
    if (const uint16_t e = act.ac[in.buffer >> (64 - kFastBits)]) {
      in.skip(e & 31);
      run = (e >> 5) & 15;
      size_ac = (e >> 9) & 15;
    } else {
      const int rs = decodeSymbol(in, act);
      if (rs < 0) return false;
      run = rs >> 4;
      size_ac = rs & 15;
      in.take(size_ac);
    }
    if (size_ac == 0) {
      if (run != 15) break;  // end of block
      k += 16;
    } else {
      k += run + 1;
    }
  }
  reader = in;
  return true;
}

uint8_t clampByte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// The 1x1 inverse DCT of libjpeg: the dequantised DC over 8, rounded, around 128.
uint8_t blockMean(int64_t dc, int quant) {
  const int64_t mean = ((int64_t{static_cast<int16_t>(dc)} * quant + 4) >> 3) + 128;
  return static_cast<uint8_t>(std::clamp<int64_t>(mean, 0, 255));
}

// libjpeg's YCbCr to RGB in 16-bit fixed point.
struct ColourTables {
  std::array<int, 256> cr_r, cb_b, cr_g, cb_g;
  ColourTables() {
    auto fix = [](double v) { return static_cast<int32_t>(v * 65536 + 0.5); };
    for (int i = 0; i < 256; ++i) {
      const int x = i - 128;
      cr_r[i] = (fix(1.40200) * x + 32768) >> 16;
      cb_b[i] = (fix(1.77200) * x + 32768) >> 16;
      cr_g[i] = -fix(0.71414) * x;
      cb_g[i] = -fix(0.34414) * x + 32768;
    }
  }
};

bool covered(const jpeg_decompress_struct& c) {
  if (c.progressive_mode || c.arith_code || c.data_precision != 8) return false;
  if (c.comps_in_scan != c.num_components) return false;
  if (c.num_components == 1) return c.jpeg_color_space == JCS_GRAYSCALE;
  if (c.num_components != 3 || c.jpeg_color_space != JCS_YCbCr) return false;
  const jpeg_component_info* y = &c.comp_info[0];
  if (c.cur_comp_info[0] != y || c.cur_comp_info[1] != &c.comp_info[1] ||
      c.cur_comp_info[2] != &c.comp_info[2])
    return false;
  if (y->h_samp_factor < 1 || y->h_samp_factor > 2 || y->v_samp_factor < 1 || y->v_samp_factor > 2)
    return false;
  for (int i = 1; i < 3; ++i)
    if (c.comp_info[i].h_samp_factor != 1 || c.comp_info[i].v_samp_factor != 1) return false;
  return true;
}

}  // namespace

int decodeEighthFromDc(const jpeg_decompress_struct& c, Bytes file, Progress& progress, Dib& out) {
  if (!covered(c) || !c.src || c.src->next_input_byte < file.data() ||
      c.src->next_input_byte > file.data() + file.size())
    return kDcScanNotCovered;
  const int n = c.num_components;
  // Built once per table the components use; on the heap, being large.
  std::vector<std::unique_ptr<HuffmanTable>> built(2 * NUM_HUFF_TBLS);
  const auto table = [&](const JHUFF_TBL* const* tables, int number, bool ac) -> const HuffmanTable* {
    if (number < 0 || number >= NUM_HUFF_TBLS || !tables[number]) return nullptr;
    auto& slot = built[(ac ? NUM_HUFF_TBLS : 0) + number];
    if (!slot) {
      slot = std::make_unique<HuffmanTable>();
      if (!slot->build(*tables[number], ac)) return slot.reset(), nullptr;
    }
    return slot.get();
  };
  std::array<const HuffmanTable*, 3> dc_tables{}, ac_tables{};
  std::array<int, 3> quant{};
  for (int i = 0; i < n; ++i) {
    const jpeg_component_info& comp = c.comp_info[i];
    const JQUANT_TBL* q = comp.quant_tbl_no >= 0 && comp.quant_tbl_no < NUM_QUANT_TBLS
                              ? c.quant_tbl_ptrs[comp.quant_tbl_no] : nullptr;
    dc_tables[i] = table(c.dc_huff_tbl_ptrs, comp.dc_tbl_no, false);
    ac_tables[i] = table(c.ac_huff_tbl_ptrs, comp.ac_tbl_no, true);
    if (!dc_tables[i] || !ac_tables[i] || !q) return kDcScanNotCovered;
    quant[i] = q->quantval[0];
  }

  const int h = n == 3 ? c.comp_info[0].h_samp_factor : 1;
  const int v = n == 3 ? c.comp_info[0].v_samp_factor : 1;
  const int width = static_cast<int>((c.image_width + 7) / 8);
  const int height = static_cast<int>((c.image_height + 7) / 8);
  const int mcus_across = (width + h - 1) / h, mcus_down = (height + v - 1) / v;
  if (int rc = out.allocate(width, height, n == 3 ? 24 : 8, false); rc != 0) return rc;
  if (n == 1) out.setGrayPalette();

  static const ColourTables colour;
  BitReader in{c.src->next_input_byte, file.data() + file.size()};
  std::array<int64_t, 3> dc{};
  const unsigned restart = c.restart_interval;
  unsigned mcus_to_restart = restart;
  progress.start(height);
  for (int my = 0; my < mcus_down; ++my) {
    for (int mx = 0; mx < mcus_across; ++mx) {
      if (restart) {
        if (mcus_to_restart == 0) {
          if (!in.restart()) return kDcScanNotCovered;
          dc = {};
          mcus_to_restart = restart;
        }
        --mcus_to_restart;
      }
      std::array<uint8_t, 4> luma{};
      for (int b = 0; b < h * v; ++b) {
        if (!decodeBlock(in, *dc_tables[0], *ac_tables[0], dc[0])) return kDcScanNotCovered;
        luma[b] = blockMean(dc[0], quant[0]);
      }
      uint8_t cb = 128, cr = 128;
      if (n == 3) {
        if (!decodeBlock(in, *dc_tables[1], *ac_tables[1], dc[1]) ||
            !decodeBlock(in, *dc_tables[2], *ac_tables[2], dc[2]))
          return kDcScanNotCovered;
        cb = blockMean(dc[1], quant[1]);
        cr = blockMean(dc[2], quant[2]);
      }
      for (int by = 0; by < v; ++by) {
        const int y = my * v + by;
        if (y >= height) break;
        uint8_t* row = out.row(y);
        for (int bx = 0; bx < h; ++bx) {
          const int x = mx * h + bx;
          if (x >= width) break;
          const int l = luma[by * h + bx];
          if (n == 1) {
            row[x] = static_cast<uint8_t>(l);
            continue;
          }
          uint8_t* p = row + 3 * x;
          p[0] = clampByte(l + colour.cb_b[cb]);
          p[1] = clampByte(l + ((colour.cb_g[cb] + colour.cr_g[cr]) >> 16));
          p[2] = clampByte(l + colour.cr_r[cr]);
        }
      }
    }
    if (in.overrun()) return kDcScanNotCovered;  // the data ended early: let libjpeg judge
    if (!progress.advanceTo(std::min(height, (my + 1) * v))) return IGE_CANCELLED;
  }
  return 0;
}

}  // namespace ov
