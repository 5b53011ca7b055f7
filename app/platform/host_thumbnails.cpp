/*
 * Serves the host table's thumbnail windows. Each window is an icon-mode list registered with
 * HostWindows and kept in lists_ under its handle. append lists a folder's readable files at once
 * and hands the pictures to a single worker thread. That thread reduces each picture through the
 * engine and posts it back to the GUI thread as the item's icon. The destructor raises the shared
 * stop flag and waits for the worker before it removes and deletes the windows.
 */
#include "platform/host_thumbnails.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRunnable>
#include <vector>

#include "ovengine/ovengine.h"
#include "platform/host_roles.h"
#include "platform/host_windows.h"
#include "platform/readable_files.h"

namespace ovplatform {
namespace {

constexpr int kDefaultSide = 96;

// The picture of `file` fitted into `box`, or a null image when the engine cannot read it.
QImage thumbnailOf(const QString& file, QSize box) {
  OV_IMAGE image = 0;
  const QByteArray name = QFile::encodeName(file);
  // A positive result or a missing image counts as failure; an image that came back with an error
  // is still deleted.
  if (OV_load_file_reduced(name.constData(), box.width(), box.height(), &image) > 0 || !image) {
    if (image) IG_image_delete(image);
    return {};
  }
  int32_t w = 0, h = 0, bits = 0;
  IG_image_dimensions_get(image, &w, &h, &bits);
  // expandedTo keeps very thin pictures visible: 4000x10 fitted into 96x96 scales to a height of
  // 0, which is raised to 1.
  const QSize fitted = QSize(w, h).scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
  QImage out;
  // Pictures below 24 bits go through the promote call first; a nonzero result from it or from the
  // resize leaves the result null.
  if ((bits >= 24 || IG_IP_color_promote(image, 3) == 0) &&
      IG_IP_resize(image, fitted.width(), fitted.height(), 2) == 0) {
    int32_t size = 0;
    IG_DIB_area_size_get(image, nullptr, OV_AREA_FORMAT, &size);
    std::vector<uint8_t> area(static_cast<size_t>(size));
    // The area is used only when its size equals a packed 3-byte-per-pixel picture (96x72 gives
    // 20736 bytes), the layout the QImage below assumes; copy() detaches the image from the local
    // buffer.
    if (size == fitted.width() * fitted.height() * 3 &&
        IG_DIB_area_get(image, nullptr, area.data(), OV_AREA_FORMAT) == 0)
      out = QImage(area.data(), fitted.width(), fitted.height(), fitted.width() * 3,
                   QImage::Format_BGR888)
                .copy();
  }
  IG_image_delete(image);
  return out;
}

// `picture` centred on a clear square of `side`, so that every cell of the grid lines up.
QPixmap centred(const QImage& picture, QSize side) {
  QPixmap canvas(side);
  canvas.fill(Qt::transparent);
  // Centring splits the spare space in half: a 96x40 picture in a 96x96 square is drawn at (0,
  // 28).
  QPainter(&canvas).drawImage((side.width() - picture.width()) / 2,
                              (side.height() - picture.height()) / 2, picture);
  return canvas;
}

// Every cell holds a picture of `side` and two lines of its name, whether or not the picture
// has come in yet, so that the grid does not move while it fills.
void setCellSize(QListWidget& list, QSize side) {
  list.setIconSize(side);
  const int text = list.fontMetrics().height() * 2;
  // Cells are at least 80 wide: a 96 side with a 15-pixel line height gives 112 by 138.
  list.setGridSize(QSize(std::max(side.width(), 64) + 16, side.height() + text + 12));
  // Existing items take the new grid size too, so a size change through setAttribute lays out
  // every cell again.
  for (int i = 0; i < list.count(); ++i) list.item(i)->setSizeHint(list.gridSize());
}

}  // namespace

HostThumbnails::HostThumbnails(HostWindows& windows) : windows_(windows) {
  workers_.setMaxThreadCount(1);  // one folder after the other, the GUI thread stays free
}

HostThumbnails::~HostThumbnails() {
  *stopping_ = true;
  workers_.waitForDone();
  for (auto& [id, list] : lists_) {
    windows_.remove(id);
    delete list.data();
  }
}

void HostThumbnails::fillTable(OV_HOST& table) {
  table.thumb_create = [](void* ctx, OV_HWND parent, uint32_t, const char* title, int32_t x,
                          int32_t y, int32_t width, int32_t height) {
    return hostRoles(ctx).thumbnails->create(parent, QString::fromUtf8(title),
                                             QRect(x, y, width, height));
  };
  table.thumb_attr = [](void* ctx, OV_HWND window, int32_t attribute, int32_t value) {
    return hostRoles(ctx).thumbnails->setAttribute(window, attribute, value);
  };
  table.thumb_append = [](void* ctx, OV_HWND window, const char* folder, int32_t) -> OV_BOOL {
    return folder && hostRoles(ctx).thumbnails->append(window, QFile::decodeName(folder));
  };
  table.set_topmost = [](void* ctx, OV_HWND window) {
    hostRoles(ctx).thumbnails->setTopmost(window);
  };
}

OV_HWND HostThumbnails::create(OV_HWND parent, const QString& title, const QRect& geometry) {
  auto* list = new QListWidget(windows_.widget(parent));
  list->setWindowFlags(Qt::Window);
  list->setWindowTitle(title);
  list->setViewMode(QListView::IconMode);
  list->setResizeMode(QListView::Adjust);
  list->setMovement(QListView::Static);
  list->setWordWrap(true);
  setCellSize(*list, QSize(kDefaultSide, kDefaultSide));
  // Sizes the screen cannot hold (or none) leave the placement to the window manager.
  if (geometry.width() > 0 && geometry.height() > 0) list->setGeometry(geometry);
  list->show();
  const OV_HWND id = windows_.add(list, nullptr);
  lists_[id] = list;
  return id;
}

QListWidget* HostThumbnails::list(OV_HWND window) const {
  const auto it = lists_.find(window);
  return it == lists_.end() ? nullptr : it->second.data();
}

int32_t HostThumbnails::setAttribute(OV_HWND window, int32_t attribute, int32_t value) {
  QListWidget* l = list(window);
  if (!l) return -1;
  QSize side = l->iconSize();
  // Attribute 0 sets the picture width and 1 its height, each capped at 1024; other attributes,
  // and values of 0 or less, just re-apply the current size.
  if (attribute == 0 && value > 0) side.setWidth(std::min(value, 1024));
  if (attribute == 1 && value > 0) side.setHeight(std::min(value, 1024));
  setCellSize(*l, side);
  return 0;
}

bool HostThumbnails::append(OV_HWND window, const QString& folder) {
  QListWidget* l = list(window);
  const QDir dir(folder);
  if (!l || !dir.exists()) return false;
  const QStringList files =
      dir.entryList(readableFilePatterns(), QDir::Files, QDir::Name | QDir::IgnoreCase);
  // New items go after the existing ones, and `first` offsets the worker's rows so that a second
  // folder's pictures land on its own items.
  const int first = l->count();
  for (const QString& name : files) {
    auto* item = new QListWidgetItem(name, l);
    item->setSizeHint(l->gridSize());
  }
  const QSize box = l->iconSize();
  QPointer<QListWidget> target(l);
  auto stopping = stopping_;
  workers_.start([=] {
    for (int i = 0; i < files.size() && !*stopping; ++i) {
      const QImage picture = thumbnailOf(dir.filePath(files[i]), box);
      if (picture.isNull()) continue;
      QMetaObject::invokeMethod(
          target.data(),
          [target, row = first + i, picture] {
            // A gone window or a row that no longer exists yields no item, and the icon is
            // dropped.
            if (QListWidgetItem* item = target ? target->item(row) : nullptr)
              item->setIcon(QIcon(centred(picture, target->iconSize())));
          },
          Qt::QueuedConnection);
    }
  });
  return true;
}

void HostThumbnails::setTopmost(OV_HWND window) {
  if (QWidget* w = windows_.widget(window)) {
    w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    w->show();  // changing the flags hides a shown window
  }
}

}  // namespace ovplatform
