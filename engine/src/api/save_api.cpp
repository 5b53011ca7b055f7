/*
 * Saves an image either to a named file or through an open descriptor, using the codec that the
 * save code selects. The public entries pick a JPEG quality, either the shared setting or one
 * given per call. writerFor then resolves the codec and options, and the codec writes into a
 * FileSink. A named file is committed only after the sink flushes. A descriptor save is built in a
 * memory file and then copied over the descriptor's content. Other control values are kept in a
 * map guarded by a mutex, while JPEG quality lives in its own atomic value.
 */
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>

#include "codecs/codec.h"
#include "core/error_list.h"
#include "core/image_table.h"
#include "io/atomic_file.h"
#include "ovengine/ovengine.h"

using namespace ov;

namespace {

// The default JPEG quality. It is atomic so that saves can read it without a lock, and the setter
// keeps it between 1 and 100.
std::atomic<int> g_jpeg_quality{90};
std::mutex g_controls_mutex;
// Control values other than JPEG quality, keyed by option and read or written only under
// g_controls_mutex.
std::map<int32_t, int32_t> g_controls;

// Resolves the save code to a codec that can write; 0 or an error code.
int writerFor(int32_t save_code, int jpeg_quality, const Codec*& codec, SaveOptions& options) {
  // The low 16 bits pick the format and the high 16 bits pick the compression. For example,
  // 0x00030005 gives format 5 and compression 3.
  const int format = save_code & 0xFFFF;
  codec = codecForFormat(format);
  // A format with no codec, or one whose codec cannot save, is refused in the same way.
  if (!codec || !codec->canSave()) return IGE_FORMAT_NOT_WRITABLE;
  options.compression = (static_cast<uint32_t>(save_code) >> 16) & 0xFFFF;
  options.jpeg_quality = jpeg_quality;
  return 0;
}

// The one file save: the quality is taken from the caller, never from the shared setting,
// so that workers saving at once each get their own.
OV_ERRCOUNT saveFile(OV_IMAGE image, const char* file_name, int32_t save_code, int jpeg_quality,
                     AtomicFile::Existing existing) {
  ErrorScope err("save");
  const ImageRecord* rec = readImage(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  if (!file_name || !*file_name) return err.fail(IGE_INVALID_ARGUMENT, __LINE__);
  const Codec* codec = nullptr;
  SaveOptions options;
  if (int rc = writerFor(save_code, jpeg_quality, codec, options); rc != 0)
    return err.fail(rc, __LINE__);
  // The existing-file policy is handed to AtomicFile. The target is only committed once the codec
  // has succeeded, was not cancelled, and the sink has flushed.
  AtomicFile file(file_name, existing);
  if (int rc = file.open(); rc != 0) return err.fail(rc, __LINE__, file.error());
  {
    Progress progress;
    FileSink sink(file.fd());
    if (int rc = codec->save(rec->dib, rec->attributes, options, progress, sink); rc != 0)
      return err.fail(rc, __LINE__, rc == IGE_FILE_WRITE_ERROR ? sink.error() : 0);
    // Cancellation is checked after a successful save, so a cancelled save is never committed.
    if (progress.cancelled()) return err.fail(IGE_CANCELLED, __LINE__);
    if (!sink.flush()) return err.fail(IGE_FILE_WRITE_ERROR, __LINE__, sink.error());
  }
  // The commit runs after the block ends, so the sink and progress are already destroyed by then.
  const int rc = file.commit();
  return rc == 0 ? 0 : err.fail(rc, __LINE__, file.error());
}

// Copies the whole content of `from` over `to`, then cuts `to` to that length; `error` gets
// the system's reason of a failure.
int copyBack(int from, int to, int& error) {
  // Records the system reason and turns every failure into a write error.
  const auto failed = [&error](int reason) {
    error = reason;
    return IGE_FILE_WRITE_ERROR;
  };
  struct stat st {};
  if (fstat(from, &st) != 0) return failed(errno);
  const size_t size = static_cast<size_t>(st.st_size);
  // Copying goes through a 64 KiB buffer at explicit offsets, so the descriptors' file positions
  // are not used.
  std::vector<uint8_t> buf(1 << 16);
  size_t done = 0;
  while (done < size) {
    const ssize_t n =
        pread(from, buf.data(), std::min(buf.size(), size - done), static_cast<off_t>(done));
    // An interrupted read is retried at the same offset.
    if (n < 0 && errno == EINTR) continue;
    // A read that returns nothing before the recorded size is reached is reported as EIO.
    if (n <= 0) return failed(n < 0 ? errno : EIO);
    size_t put = 0;
    // Short writes are repeated until every byte read in this chunk has been written.
    while (put < static_cast<size_t>(n)) {
      const ssize_t m = pwrite(to, buf.data() + put, static_cast<size_t>(n) - put,
                               static_cast<off_t>(done + put));
      if (m < 0 && errno == EINTR) continue;
      // A write that accepts zero bytes is reported as ENOSPC.
      if (m <= 0) return failed(m < 0 ? errno : ENOSPC);
      put += static_cast<size_t>(m);
    }
    done += static_cast<size_t>(n);
  }
  // Truncating removes whatever the target held beyond the new length.
  if (ftruncate(to, static_cast<off_t>(size)) != 0) return failed(errno);
  return 0;
}

}  // namespace

extern "C" {

OV_ERRCOUNT IG_save_file(OV_IMAGE image, const char* file_name, int32_t save_code) {
  // Reads the shared quality at the time of the call and replaces any existing file.
  return saveFile(image, file_name, save_code, g_jpeg_quality, AtomicFile::Existing::kReplace);
}

OV_ERRCOUNT OV_save_file_with(OV_IMAGE image, const char* file_name, int32_t save_code,
                              const OV_SAVE_OPTIONS* options) {
  if (!options) return IG_save_file(image, file_name, save_code);
  // A jpeg_quality of 0 means the shared setting. Other values are clamped, so 150 becomes 100 and
  // -5 becomes 1.
  const int quality = options->jpeg_quality == 0 ? g_jpeg_quality.load()
                                                 : std::clamp(options->jpeg_quality, 1, 100);
  return saveFile(
      image, file_name, save_code, quality,
      options->keep_existing ? AtomicFile::Existing::kKeep : AtomicFile::Existing::kReplace);
}

OV_ERRCOUNT IG_save_FD(OV_IMAGE image, int fd, int32_t page, int32_t /*reserved*/,
                       int32_t save_code) {
  ErrorScope err("save");
  const ImageRecord* rec = readImage(image);
  if (!rec) return err.fail(IGE_INVALID_IMAGE, __LINE__);
  if (fd < 0) return err.fail(IGE_CANNOT_OPEN_FILE, __LINE__);
  const Codec* codec = nullptr;
  SaveOptions options;
  if (int rc = writerFor(save_code, g_jpeg_quality, codec, options); rc != 0)
    return err.fail(rc, __LINE__);
  // The new file is built aside, so a failure leaves the descriptor's file as it was.
  const int temp = memfd_create("ovengine-save", MFD_CLOEXEC);
  if (temp < 0) return err.fail(IGE_OUT_OF_MEMORY, __LINE__);
  int rc;
  int reason = 0;
  {
    MappedFile existing;
    // The descriptor's current content is mapped from offset 0 and handed to the codec, which
    // writes the whole new file into temp.
    rc = existing.open(fd, 0);
    if (rc == 0) {
      Progress progress;
      FileSink sink(temp);
      // Any page number below 1 is treated as 1.
      rc = codec->savePage(existing.bytes(), page < 1 ? 1 : page, rec->dib, rec->attributes,
                           options, progress, sink);
      if (rc == 0 && progress.cancelled()) rc = IGE_CANCELLED;
      if (rc == 0 && !sink.flush()) rc = IGE_FILE_WRITE_ERROR;
      // A system reason is kept only for write errors, from either the codec or the flush.
      if (rc == IGE_FILE_WRITE_ERROR) reason = sink.error();
    }
  }
  // The result is copied over the descriptor only on success. The temporary file is closed on
  // every path.
  if (rc == 0) rc = copyBack(temp, fd, reason);
  ::close(temp);
  return rc == 0 ? 0 : err.fail(rc, __LINE__, reason);
}

OV_ERRCOUNT IG_save_JPEG_quality_set(int32_t quality) {
  // For example, 0 is stored as 1 and 255 as 100.
  g_jpeg_quality = std::clamp(quality, 1, 100);
  return 0;
}

OV_ERRCOUNT IG_image_control_set(int32_t option, int32_t value) {
  // JPEG quality goes to the atomic setting, so it never ends up in the map.
  if (option == IG_CONTROL_JPEG_QUALITY) return IG_save_JPEG_quality_set(value);
  std::lock_guard lock(g_controls_mutex);
  g_controls[option] = value;
  return 0;
}

OV_ERRCOUNT IG_image_control_get(int32_t option, int32_t* value) {
  // A null output returns 1 directly, without an ErrorScope.
  if (!value) return 1;
  if (option == IG_CONTROL_JPEG_QUALITY) {
    *value = g_jpeg_quality;
    return 0;
  }
  std::lock_guard lock(g_controls_mutex);
  auto it = g_controls.find(option);
  *value = it == g_controls.end() ? 0 : it->second;
  return 0;
}

}  // extern "C"
