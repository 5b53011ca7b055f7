// Showing an image in a window: fit, zoom and scroll choose the device rectangle from the
// view's size; painting renders the visible part; the rubber band follows the mouse.
#include <cmath>
#include <vector>

#include "core/error_list.h"
#include "core/host.h"
#include "core/image_table.h"
#include "display/display_geometry.h"
#include "display/view_layout.h"
#include "display/view_render.h"
#include "ovengine/ovengine.h"
#include "process/contrast.h"

using namespace ov;

namespace {

// Width and height are taken as the plain differences of the edges, so an exclusive client
// rectangle from 0 to 640 gives a width of 640.
Extent extentOf(const OV_RECT& r) { return Extent{r.right - r.left, r.bottom - r.top}; }

// Fails when the host cannot report the client area or reports a negative size. A zero-size view
// is still accepted.
bool viewExtent(OV_HWND view, Extent& extent) {
  OV_RECT client{};
  if (!host::clientRect(view, client)) return false;
  extent = extentOf(client);
  return extent.width >= 0 && extent.height >= 0;
}

// Marks the device rectangle as set, so later calls read this one. The placement records how it
// was chosen, which handle_resize uses.
void setDevice(ImageRecord& rec, const OV_RECT& device, ViewPlacement placement) {
  rec.display.has_device_rect = true;
  rec.display.device_rect = device;
  rec.display.placement = placement;
}

// The part of the image under the view (image pixels, exclusive).
OV_RECT visibleImagePart(const ImageRecord& rec, Extent view) {
  // The device rectangle is clipped to the view, and its two corners are then mapped back into the
  // image. For example, with an 800x600 view and a device rectangle from -100 to 1200, the corners
  // used are (0,0) and (800,600).
  const DisplayGeometry g = displayGeometry(rec);
  OV_POINT corners[2] = {{std::max(0, g.device.left), std::max(0, g.device.top)},
                         {std::min(view.width, g.device.right), std::min(view.height, g.device.bottom)}};
  deviceToImage(g, corners, 2);
  return OV_RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void render(ImageRecord& rec, const OV_RECT& visible, uint32_t* pixels, int32_t stride) {
  const DisplayState& d = rec.display;
  ViewLook look;
  // The background is colour2 as opaque ARGB, with alpha in the top byte.
  look.background = 0xFF000000u | uint32_t{d.colour2.r} << 16 | uint32_t{d.colour2.g} << 8 | d.colour2.b;
  look.transparent_on = rec.attributes.transparent;
  look.transparent = rec.attributes.transparent_colour;
  ToneTable tone;
  // A tone table is built only when the settings differ from identity. look.tone points at the
  // local table, which lasts for the rest of this call.
  if (d.contrast != 1.0 || d.brightness != 0.0 || d.gamma != 1.0) {
    tone = toneTable(d.contrast, d.brightness, d.gamma);
    look.tone = &tone;
  }
  // The remap tables are passed by pointer only while lut_on is set.
  if (d.lut_on) {
    look.remap_red = &d.lut_red;
    look.remap_green = &d.lut_green;
    look.remap_blue = &d.lut_blue;
  }
  const DisplayGeometry g = displayGeometry(rec);
  // When RenderCache::worthKeeping says the cache is worth keeping for this geometry and look,
  // rendering goes through the cache keyed by generation. Otherwise the cache is emptied and the
  // view is rendered straight from the image.
  if (RenderCache::worthKeeping(g.image, g.device, look)) {
    rec.render_cache.render(rec.generation, rec.dib, g.image, g.device, visible, look, pixels, stride);
  } else {
    rec.render_cache.clear();
    renderView(rec.dib, g.image, g.device, visible, look, pixels, stride);
  }
}

// Looks up the image and the view's size for the layout calls.
struct ViewCall {
  // Holds the error scope, the image and the view size for one layout call. begin must succeed
  // before rec, view or image() are used.
  ErrorScope err{"display"};
  ImageRecord* rec = nullptr;
  Extent view;

  OV_ERRCOUNT begin(OV_IMAGE image, OV_HWND window) {
    rec = findImageToShow(image);
    if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
    if (!viewExtent(window, view)) return err.fail(IGE_WINDOW_SERVICE_FAILED, __LINE__);
    return 0;
  }
  // The size of the displayed image area from displayGeometry, measured as plain edge differences.
  Extent image() const { return extentOf(displayGeometry(*rec).image); }
};

// Orders the two points so that left is at most right and top is at most bottom, whatever
// direction the drag took.
OV_RECT normalised(OV_POINT a, OV_POINT b) {
  return OV_RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

OV_POINT pointOf(const OV_MSG& m) {
  // Both coordinates are signed 16-bit words, so positions left of or above the window come out
  // negative. For example, lparam 0x0010FFFE gives x -2 and y 16.
  return OV_POINT{static_cast<int16_t>(m.lparam & 0xFFFF), static_cast<int16_t>(m.lparam >> 16)};
}

}  // namespace

extern "C" {

OV_ERRCOUNT IG_display_image(OV_IMAGE image, OV_HWND view, OV_DC* dc) {
  ViewCall call;
  if (OV_ERRCOUNT e = call.begin(image, view)) return e;
  if (!dc || !dc->blit) return call.err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  // An empty view is not an error. Nothing is rendered and nothing is blitted.
  if (call.view.width == 0 || call.view.height == 0) return 0;
  // One ARGB word per view pixel, with a row stride of width * 4 bytes, used by both the render
  // and the blit.
  std::vector<uint32_t> pixels(size_t(call.view.width) * call.view.height);
  const OV_RECT visible{0, 0, call.view.width, call.view.height};
  render(*call.rec, visible, pixels.data(), call.view.width * 4);
  dc->blit(dc->ctx, &visible, pixels.data(), call.view.width, call.view.height,
           call.view.width * 4);
  return 0;
}

OV_ERRCOUNT OV_display_render(OV_IMAGE image, const OV_RECT* visible, uint32_t* pixels,
                              int32_t stride) {
  ErrorScope err("display");
  ImageRecord* rec = findImageToShow(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  // visible is exclusive, so its width is right - left. The stride has to cover at least that many
  // 4-byte pixels.
  if (!visible || !pixels || visible->right < visible->left || visible->bottom < visible->top ||
      stride < (visible->right - visible->left) * 4)
    return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  render(*rec, *visible, pixels, stride);
  return 0;
}

OV_ERRCOUNT OV_display_view_release(OV_IMAGE image) {
  ErrorScope err("display");
  ImageRecord* rec = findImageToShow(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  // Drops the cached rendering. The image and its display settings stay as they are.
  rec->render_cache.clear();
  return 0;
}

OV_ERRCOUNT IG_display_fit_method(OV_IMAGE image, OV_HWND view, int32_t method) {
  ViewCall call;
  if (OV_ERRCOUNT e = call.begin(image, view)) return e;
  const Extent size = call.image();
  if (method == OV_FIT_TO_WINDOW) {
    // Fitting sizes the device rectangle from the image size and view. Actual size keeps the
    // image's own size and lets placeInView position it.
    setDevice(*call.rec, fitToView(size, call.view), ViewPlacement::kFitToView);
  } else if (method == OV_FIT_ACTUAL_SIZE) {
    setDevice(*call.rec, placeInView(OV_RECT{0, 0, size.width, size.height}, call.view),
              ViewPlacement::kActualSize);
  } else {
    return call.err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  }
  return 0;
}

OV_ERRCOUNT IG_display_stretch_set(OV_IMAGE image, OV_BOOL on) {
  ErrorScope err("display");
  ImageRecord* rec = findImageToShow(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  // Any nonzero value turns stretching on.
  rec->display.stretch = on != 0;
  return 0;
}

OV_ERRCOUNT IG_display_handle_resize(OV_IMAGE image, OV_HWND view) {
  ViewCall call;
  if (OV_ERRCOUNT e = call.begin(image, view)) return e;
  DisplayState& d = call.rec->display;
  // A fitted view is fitted again to the new size. Every other placement keeps the current device
  // rectangle and only re-places it in the new view.
  if (d.placement == ViewPlacement::kFitToView) {
    d.device_rect = fitToView(call.image(), call.view);
  } else {
    d.device_rect = placeInView(deviceRect(*call.rec), call.view);
  }
  d.has_device_rect = true;
  return 0;
}

OV_ERRCOUNT IG_display_zoom_set(OV_IMAGE image, OV_HWND view, double percent, OV_RECT* rect) {
  ViewCall call;
  if (OV_ERRCOUNT e = call.begin(image, view)) return e;
  // The zoom must be a finite percentage greater than zero. NaN, infinities, 0 and negative values
  // are refused.
  if (!std::isfinite(percent) || percent <= 0) return call.err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  setDevice(*call.rec, zoomInView(deviceRect(*call.rec), call.image(), percent, call.view),
            ViewPlacement::kZoomed);
  // Optionally returns the part of the image now under the view, in exclusive image pixels.
  if (rect) *rect = visibleImagePart(*call.rec, call.view);
  return 0;
}

OV_ERRCOUNT IG_display_zoom_rect_set(OV_IMAGE image, OV_HWND view, const OV_RECT* selection,
                                     int32_t target_width, int32_t target_height) {
  ViewCall call;
  if (OV_ERRCOUNT e = call.begin(image, view)) return e;
  if (!selection || target_width <= 0 || target_height <= 0)
    return call.err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  const DisplayGeometry g = displayGeometry(*call.rec);
  OV_POINT corners[2] = {{selection->left, selection->top}, {selection->right, selection->bottom}};
  // The selection arrives in device coordinates and is mapped into image coordinates before it is
  // measured.
  deviceToImage(g, corners, 2);
  const int32_t sw = corners[1].x - corners[0].x, sh = corners[1].y - corners[0].y;
  // A selection that is empty or inverted after mapping is refused as a bad rectangle.
  if (sw <= 0 || sh <= 0) return call.err.fail(IGE_INVALID_RECTANGLE, __LINE__);
  // The chosen area is made relative to the displayed image's top-left corner, which
  // zoomToSelection expects.
  const OV_RECT chosen{corners[0].x - g.image.left, corners[0].y - g.image.top,
                       corners[1].x - g.image.left, corners[1].y - g.image.top};
  const OV_RECT device =
      zoomToSelection(call.image(), chosen, Extent{target_width, target_height}, call.view);
  setDevice(*call.rec, device, ViewPlacement::kZoomed);
  return 0;
}

OV_ERRCOUNT IG_display_scroll_image(OV_IMAGE image, OV_HWND view, int32_t bar, int32_t code,
                                    int32_t thumb) {
  ViewCall call;
  if (OV_ERRCOUNT e = call.begin(image, view)) return e;
  // Only the horizontal and vertical bar values are accepted before they are cast to Axis.
  if (bar != OV_SB_HORZ && bar != OV_SB_VERT) return call.err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  call.rec->display.device_rect =
      scrollInView(deviceRect(*call.rec), call.view, static_cast<Axis>(bar), code, thumb);
  call.rec->display.has_device_rect = true;
  return 0;
}

OV_ERRCOUNT OV_display_scroll_get(OV_IMAGE image, OV_HWND view, int32_t bar, int32_t* position,
                                  int32_t* maximum, int32_t* page) {
  ViewCall call;
  if (OV_ERRCOUNT e = call.begin(image, view)) return e;
  if (bar != OV_SB_HORZ && bar != OV_SB_VERT) return call.err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  // Reports the bar state for the current device rectangle. Each output pointer is optional.
  const ScrollBar s = scrollBar(deviceRect(*call.rec), call.view, static_cast<Axis>(bar));
  if (position) *position = s.position;
  if (maximum) *maximum = s.maximum;
  if (page) *page = s.page;
  return 0;
}

OV_ERRCOUNT IG_display_aspect_ratio_set(OV_IMAGE image, int32_t mode) {
  ErrorScope err("display");
  ImageRecord* rec = findImageToShow(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  // The mode is stored exactly as given.
  rec->display.aspect_mode = mode;
  return 0;
}

OV_ERRCOUNT IG_display_desktop_pattern_set(OV_IMAGE image, int32_t pattern, const OV_RGB* colour1,
                                           const OV_RGB* colour2, OV_BOOL on) {
  ErrorScope err("display");
  ImageRecord* rec = findImageToShow(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  if (!colour1 || !colour2) return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  DisplayState& d = rec->display;
  d.pattern = pattern;
  d.colour1 = *colour1;
  d.colour2 = *colour2;
  // All four values are replaced together. Only colour2 is used here, as the render background.
  d.pattern_on = on;
  return 0;
}

OV_ERRCOUNT IG_display_desktop_pattern_get(OV_IMAGE image, int32_t* pattern, OV_RGB* colour1,
                                           OV_RGB* colour2, OV_BOOL* on) {
  ErrorScope err("display");
  const ImageRecord* rec = readImage(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  const DisplayState& d = rec->display;
  // Each output is optional, and a null pointer simply skips that value.
  if (pattern) *pattern = d.pattern;
  if (colour1) *colour1 = d.colour1;
  if (colour2) *colour2 = d.colour2;
  if (on) *on = d.pattern_on;
  return 0;
}

OV_ERRCOUNT IG_display_contrast_set(OV_IMAGE image, double contrast, double brightness,
                                    double gamma) {
  ErrorScope err("display");
  ImageRecord* rec = findImageToShow(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  // All three must be finite. render treats contrast 1, brightness 0 and gamma 1 as no change.
  if (!std::isfinite(contrast) || !std::isfinite(brightness) || !std::isfinite(gamma))
    return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  rec->display.contrast = contrast;
  rec->display.brightness = brightness;
  rec->display.gamma = gamma;
  return 0;
}

OV_ERRCOUNT IG_display_contrast_get(OV_IMAGE image, double* contrast, double* brightness,
                                    double* gamma) {
  ErrorScope err("display");
  const ImageRecord* rec = readImage(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  if (contrast) *contrast = rec->display.contrast;
  if (brightness) *brightness = rec->display.brightness;
  if (gamma) *gamma = rec->display.gamma;
  return 0;
}

OV_ERRCOUNT IG_display_transparent_get(OV_IMAGE image, OV_RGB* colour, OV_BOOL* on) {
  ErrorScope err("display");
  const ImageRecord* rec = readImage(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  if (colour) *colour = rec->attributes.transparent_colour;
  if (on) *on = rec->attributes.transparent;
  return 0;
}

OV_ERRCOUNT IG_display_transparent_set(OV_IMAGE image, const OV_RGB* colour, OV_BOOL on) {
  ErrorScope err("display");
  ImageRecord* rec = findImageToShow(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  // A null colour keeps the stored colour, but the on flag is still updated.
  if (colour) rec->attributes.transparent_colour = *colour;
  rec->attributes.transparent = on != 0;
  return 0;
}

OV_ERRCOUNT IG_display_animation_delay_get(OV_IMAGE image, int32_t* delay) {
  ErrorScope err("display");
  const ImageRecord* rec = readImage(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  if (!delay) return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  *delay = rec->attributes.delay_cs;
  return 0;
}

OV_ERRCOUNT IG_display_animation_delay_set(OV_IMAGE image, int32_t delay) {
  ErrorScope err("display");
  ImageRecord* rec = findImageToShow(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  // The delay is kept in delay_cs and must not be negative.
  if (delay < 0) return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  rec->attributes.delay_cs = delay;
  return 0;
}

OV_ERRCOUNT IG_GUI_select_track_mouse(OV_IMAGE image, OV_HWND view, OV_POINT press,
                                      OV_TRACK_CB done, void* user) {
  ErrorScope err("display");
  // The image is only checked for validity. The band is tracked in the view's device coordinates.
  if (!readImage(image)) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  if (!done) return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  OV_DC* dc = host::getDc(view);
  if (!dc) return err.fail(IGE_WINDOW_SERVICE_FAILED, __LINE__);
  // The frame is inverted, so drawing it again erases it.
  auto frame = [dc](const OV_RECT& r) {
    // Frames with no width or no height are skipped, which includes the band at the moment of the
    // press.
    if (dc->invert_frame && r.right > r.left && r.bottom > r.top) dc->invert_frame(dc->ctx, &r, 1);
  };
  // The mouse is captured for the drag and released below on every path through the loop.
  host::setCapture(view);
  OV_RECT band = normalised(press, press);
  bool released = false;
  OV_MSG m{};
  // Each message first erases the old band. It redraws after a move, but a button release leaves
  // it erased and ends the loop.
  while (host::waitMouse(view, m)) {
    frame(band);
    if (m.message == OV_WM_LBUTTONUP) {
      // The final band runs from the press point to the release point, normalised.
      band = normalised(press, pointOf(m));
      released = true;
      break;
    }
    if (m.message == OV_WM_MOUSEMOVE) band = normalised(press, pointOf(m));
    frame(band);
  }
  // The capture and the device context are released whether the loop ended on release or because
  // waitMouse returned false.
  host::releaseCapture();
  host::releaseDc(view, dc);
  // A window that went away mid-drag cancels the selection.
  if (released) done(user, image, view, &band);
  return 0;
}

}  // extern "C"
