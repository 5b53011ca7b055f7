// Helpers shared by the brush tests: strokes scripted through the test host and pixel grids.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "rfx_test_images.h"
#include "scripted_host.h"

namespace rfxtest {

inline std::vector<int> ltrb(const OV_RECT& r) {
  return {r.left, r.top, r.right, r.bottom};
}

// Queues the moves (window points) and the release at the last point.
inline void script(ovtest::ScriptedHost& host, std::initializer_list<std::pair<int, int>> moves,
                   std::pair<int, int> release) {
  for (const auto& [x, y] : moves) host.move(x, y);
  host.release(release.first, release.second);
}

// The blue channel of the w x h block whose top-left pixel is (left, top), rows from the top.
inline std::vector<std::vector<int>> blueBlock(OV_IMAGE image, int left, int top, int w, int h) {
  std::vector<std::vector<int>> rows(h, std::vector<int>(w));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rows[y][x] = pixel(image, left + x, top + y).b;
  return rows;
}

// Pixels whose colour is not `colour`.
inline std::vector<std::pair<int, int>> pixelsNot(OV_IMAGE image, Bgr colour) {
  int32_t w = 0, h = 0;
  IG_image_dimensions_get(image, &w, &h, nullptr);
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (!(pixel(image, x, y) == colour)) out.emplace_back(x, y);
  return out;
}

}  // namespace rfxtest
