// The program's window services for tests, behind the same table the program registers: one
// window with a client rectangle, a memory device context of 32-bit pixels that records what
// is inverted on it, a script of mouse messages, and counts of the other calls.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "ovengine/ov_host.h"

namespace ovtest {

class ScriptedHost {
 public:
  static constexpr OV_HWND kWindow = 7;

  struct Line {
    int32_t x1, y1, x2, y2;
    bool operator==(const Line&) const = default;
  };
  struct Counts {
    int invalidate = 0, update = 0, set_capture = 0, release_capture = 0, get_dc = 0,
        release_dc = 0, wait_mouse = 0, blit = 0, pump = 0, sleep = 0;
  };

  // Registers itself with the engine while it lives. The client area and the device context
  // are width x height pixels, filled with a pattern in which neighbouring pixels differ.
  ScriptedHost(int width, int height);
  ScriptedHost(const ScriptedHost&) = delete;
  ScriptedHost& operator=(const ScriptedHost&) = delete;
  ~ScriptedHost();

  // The mouse script, delivered in order by wait_mouse. When it runs out, the window is
  // reported gone, so a stroke that is never released still ends.
  void send(uint32_t message, int x, int y, uint32_t buttons = OV_MK_LBUTTON);
  void move(int x, int y) { send(OV_WM_MOUSEMOVE, x, y); }
  void release(int x, int y) { send(OV_WM_LBUTTONUP, x, y, 0); }
  // wait_mouse answers that the window has gone.
  void closeWindow() { script_.push_back(std::nullopt); }
  size_t pendingMessages() const { return script_.size(); }

  // Makes client_rect fail.
  void setClientRectFails(bool fails) { client_rect_fails_ = fails; }
  // The clipboard's packed DIB bytes (empty = no picture); putting fails while refused.
  std::vector<uint8_t>& clipboard() { return clipboard_; }
  void setClipboardRefuses(bool refuses) { clipboard_refuses_ = refuses; }

  int width() const { return width_; }
  int height() const { return height_; }
  uint32_t pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const std::vector<uint32_t>& pixels() const { return pixels_; }
  // Pixel inversions so far (a pixel inverted twice counts twice).
  int64_t inversions() const { return inversions_; }
  // The figures inverted so far, in the order drawn.
  const std::vector<OV_RECT>& ellipses() const { return ellipses_; }
  const std::vector<OV_RECT>& frames() const { return frames_; }
  const std::vector<Line>& lines() const { return lines_; }
  void clearFigures();

  const Counts& counts() const { return counts_; }
  // is_window answers that the window has gone.
  void setWindowGone(bool gone) { window_gone_ = gone; }
  // The engine's clock becomes this host's, which only the waits of sleep_ms move on.
  void useFakeClock();
  int64_t fakeNowNs() const { return now_ns_; }
  // Keeps the client area as it is after every blit.
  void recordFrames(bool on) { record_frames_ = on; }
  const std::vector<std::vector<uint32_t>>& blitted() const { return blitted_; }
  // The rectangles passed to invalidate, in order (the whole client area for null).
  const std::vector<OV_RECT>& invalidated() const { return invalidated_; }

 private:
  static ScriptedHost& self(void* ctx) { return *static_cast<ScriptedHost*>(ctx); }
  void invert(int x, int y);
  void invertLine(int x1, int y1, int x2, int y2);
  void invertEllipse(const OV_RECT& r);
  void invertFrame(const OV_RECT& r, bool dotted);

  int width_, height_;
  std::vector<uint32_t> pixels_;
  std::deque<std::optional<OV_MSG>> script_;
  bool client_rect_fails_ = false;
  std::vector<uint8_t> clipboard_;
  bool clipboard_refuses_ = false;
  int64_t inversions_ = 0;
  std::vector<OV_RECT> ellipses_, frames_;
  std::vector<Line> lines_;
  Counts counts_;
  std::vector<OV_RECT> invalidated_;
  OV_DC dc_{};
  bool window_gone_ = false;
  bool fake_clock_ = false;
  int64_t now_ns_ = 1'000'000'000;
  bool record_frames_ = false;
  std::vector<std::vector<uint32_t>> blitted_;
};

}  // namespace ovtest
