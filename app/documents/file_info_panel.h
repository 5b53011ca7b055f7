// The file information list `FileDataList` of the explorer's lower pane: the lines of the
// current image by the mask, the pop-up menu that switches single lines, and the splitter
// above it that shows or hides the list.
#pragma once

#include <QListWidget>
#include <QSplitter>

#include "documents/image_info.h"

class QMenu;

namespace ovdocs {

class FileInfoPanel : public QListWidget {
  Q_OBJECT

 public:
  explicit FileInfoPanel(quint32 mask, QWidget* parent = nullptr);

  quint32 mask() const { return mask_; }
  // Every change of the mask rebuilds the list at once.
  void setMask(quint32 mask);
  // ShowFileInformation's list for `info`.
  void showInformation(const TIMAGEINFO& info);
  QStringList lines() const;

  // The pop-up menu of the mask: one checkable entry per line, then "Default". Its entries
  // are checked from the mask when it opens.
  QMenu* popupMenu() const { return menu_; }

 Q_SIGNALS:
  void maskChanged(quint32 mask);
  // A left click on the list: the window locates the current file.
  void locateRequested();

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  void rebuild();

  quint32 mask_;
  TIMAGEINFO info_;
  QMenu* menu_;
};

// Exp_Splitter_main: the explorer above, the file information list below. Its position is
// the explorer's height; bit 0x1 of the panel's mask says whether the list is shown.
class FileInfoSplitter : public QSplitter {
  Q_OBJECT

 public:
  FileInfoSplitter(QWidget* explorer, FileInfoPanel* panel, QWidget* parent = nullptr);

  FileInfoPanel* panel() const { return panel_; }
  int position() const;
  int area() const;
  // "Show File Information" and "Configure File Info...": the list 200 pixels high or closed.
  void placeFor(bool shown);
  // A position kept from an earlier session; the first layout no longer places the list.
  void setPosition(int position);
  // The user let the splitter go at `position`: high enough shows the list there, lower
  // closes it; the mask's bit 0x1 follows.
  void drop(int position);

 protected:
  QSplitterHandle* createHandle() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  FileInfoPanel* panel_;
  bool placed_ = false;
};

}  // namespace ovdocs
