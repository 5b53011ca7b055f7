/*
 * Owns every live image in one map keyed by handle, guarded by a mutex that covers only the map:
 * the pointers the lookups return are used after the lock is dropped and stay valid until
 * removeImage takes that handle. findImage also raises the record's generation, which the render
 * cache keys on.
 */
#include "core/image_table.h"

#include <mutex>
#include <unordered_map>

namespace ov {
namespace {

std::mutex g_mutex;
std::unordered_map<OV_IMAGE, std::unique_ptr<ImageRecord>> g_images;
OV_IMAGE g_next = 1;

}  // namespace

OV_IMAGE addImage(std::unique_ptr<ImageRecord> record) {
  std::lock_guard lock(g_mutex);
  if (g_next == 0) return 0;  // all 2^32 - 1 handles used
  const OV_IMAGE handle = g_next++;
  g_images.emplace(handle, std::move(record));
  return handle;
}

OV_IMAGE addImage(Dib dib, const ImageAttributes& attributes) {
  auto record = std::make_unique<ImageRecord>();
  record->dib = std::move(dib);
  record->attributes = attributes;
  return addImage(std::move(record));
}

ImageRecord* findImageToShow(OV_IMAGE handle) {
  std::lock_guard lock(g_mutex);
  auto it = g_images.find(handle);
  return it == g_images.end() ? nullptr : it->second.get();
}

const ImageRecord* readImage(OV_IMAGE handle) { return findImageToShow(handle); }

ImageRecord* findImage(OV_IMAGE handle) {
  ImageRecord* rec = findImageToShow(handle);
  // A new generation makes the render cache key differ, so its kept picture is rebuilt.
  if (rec) pixelsChanged(*rec);
  return rec;
}

void areaChanged(ImageRecord& rec, const OV_RECT& area) { rec.render_cache.dropArea(area); }

void pixelsChanged(ImageRecord& rec) { ++rec.generation; }

bool removeImage(OV_IMAGE handle) {
  // Declared before the guard, so it is destroyed after the guard unlocks.
  std::unique_ptr<ImageRecord> doomed;  // freed outside the lock
  std::lock_guard lock(g_mutex);
  auto it = g_images.find(handle);
  if (it == g_images.end()) return false;
  doomed = std::move(it->second);
  g_images.erase(it);
  return true;
}

}  // namespace ov
