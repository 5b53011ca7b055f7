// "Batch Processing" (`Tdlg_Batch`): the pages of a batch conversion's choices, the files it
// will process, and the run's progress. The choices live in the session's options and their
// rules in the batch library; this only shows them and hands each click on.
#pragma once

#include <QColor>
#include <QDialog>
#include <array>
#include <functional>
#include <optional>

#include "convert/batch_session.h"
#include "ovengine/ov_formats.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class QToolButton;

namespace ovsettings {
class RegStore;
}

namespace ovconvert {

struct BatchDialogHooks {
  // Shows a run's log; "View Log" is off without it.
  std::function<void(const QString& logPath, QWidget* parent)> showLog;
  // A folder starting at the one given; empty when cancelled. Default: the folder browser.
  std::function<QString(const QString& start, QWidget* parent)> pickFolder;
  // The fill colour; nothing when cancelled. Default: the colour dialog.
  std::function<std::optional<QColor>(const QColor& start, QWidget* parent)> pickColour;
};

class BatchDialog : public QDialog {
  Q_OBJECT

 public:
  // The TIFF page's items, as engine compression codes.
  static constexpr std::array<int, 6> kTiffCompressions{
      IG_COMPRESSION_NONE,     IG_COMPRESSION_LZW,         IG_COMPRESSION_PACKED_BITS,
      IG_COMPRESSION_CCITT_G3, IG_COMPRESSION_CCITT_G3_2D, IG_COMPRESSION_CCITT_G4};

  // A file of the list as the run left it.
  enum class FileMark { kWaiting, kRunning, kWritten, kFailed };

  struct Controls {
    QTabWidget* pages = nullptr;
    // "&Cropping"
    std::array<QRadioButton*, 3> cropBy{};  // "No Cropping", "Location and Size", ...
    QSpinBox* cropTop = nullptr;
    QSpinBox* cropLeft = nullptr;
    QSpinBox* cropWidth = nullptr;
    QSpinBox* cropHeight = nullptr;
    QLabel* cropWidthLabel = nullptr;   // "Width" or "Right"
    QLabel* cropHeightLabel = nullptr;  // "Height" or "Bottom"
    QCheckBox* centerCrop = nullptr;
    QSpinBox* expectedWidth = nullptr;
    QSpinBox* expectedHeight = nullptr;
    std::array<QRadioButton*, 3> cropIf{};  // "Minimum", "Maximum", "Crop All"
    // "&Rotation", in the order of ovbatch::Rotation
    std::array<QRadioButton*, 6> rotateBy{};
    // "Resi&ze"
    std::array<QRadioButton*, 3> resizeBy{};
    QSpinBox* sizeWidth = nullptr;
    QSpinBox* sizeHeight = nullptr;
    std::array<QRadioButton*, 3> sizeRule{};  // in the order of ovbatch::SizeRule
    QCheckBox* fill = nullptr;
    QPushButton* fillColour = nullptr;
    QCheckBox* dontExpand = nullptr;
    QSpinBox* percent = nullptr;
    QCheckBox* resample = nullptr;
    QListWidget* methods = nullptr;
    // "Image &Format"
    std::array<QRadioButton*, 5> depth{};  // in the order of ovbatch::TargetDepth
    QLineEdit* format = nullptr;           // "Conversion Format"
    QToolButton* formatButton = nullptr;   // "..."
    QCheckBox* grayscale = nullptr;
    QCheckBox* keepLowerDepths = nullptr;
    QGroupBox* jpegPage = nullptr;  // "JPG Compression "
    QSlider* quality = nullptr;
    QLineEdit* qualityValue = nullptr;
    QGroupBox* tiffPage = nullptr;        // "  TIFF Save Compression  "
    std::array<QRadioButton*, 6> tiff{};  // "&None", "&LZW", "&Packbits", "&CCITT 3", ...
    // "&Options"
    QLabel* source = nullptr;
    QLineEdit* destination = nullptr;
    QToolButton* destinationButton = nullptr;
    QLineEdit* addition = nullptr;  // "Add to destination filename"
    QCheckBox* additionBefore = nullptr;
    QCheckBox* overwrite = nullptr;
    QCheckBox* includeLog = nullptr;
    // The run
    QListWidget* files = nullptr;
    QLabel* fileName = nullptr;
    QLabel* step = nullptr;
    QPushButton* process = nullptr;
    QPushButton* abort = nullptr;
    QPushButton* viewLog = nullptr;
    QPushButton* close = nullptr;
    QPushButton* help = nullptr;
    QLabel* remaining = nullptr;  // the status bar's three panels
    QLabel* percentDone = nullptr;
    QProgressBar* progress = nullptr;
  };

  BatchDialog(BatchSession& session, BatchDialogHooks hooks = {}, QWidget* parent = nullptr);

  const Controls& controls() const { return c_; }
  BatchSession& session() { return session_; }
  // As if `index` (0..19) was picked in the format picker.
  void pickFormat(int index);
  FileMark fileMark(int row) const;
  // The file label's text before it is shortened to the label's width.
  const QString& fileText() const { return file_text_; }
  // Each page has its own help ("batch_cropping.html", ...).
  QString helpPage() const;

 public Q_SLOTS:
  void done(int result) override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* croppingPage();
  QWidget* rotationPage();
  QWidget* resizePage();
  QWidget* formatPage();
  QWidget* optionsPage();
  QWidget* filesBox();
  QLayout* buttonRow();
  QWidget* statusBar();
  void connectSession();

  // The choice rules' side of a depth, format or compression change.
  void chooseDepth(ovbatch::TargetDepth depth);
  void chooseTiffCompression(int compression);
  // The colour reduction dialog of the depth just chosen.
  void askReduction();
  void pickDestination();
  void pickFillColour();
  void additionEdited(const QString& text);
  void sizeFlagsChanged();
  // Every derived control from the options again: checks, enabling and captions.
  void refresh();
  void process();
  void setRunning(bool on);
  void markFile(int row, FileMark mark);
  void showFile(const QString& text);
  void finished(const BatchResult& result);

  BatchSession& session_;
  BatchDialogHooks hooks_;
  const QStringList files_;  // the list's rows, as absolute paths
  Controls c_;
  QLabel* crop_top_label_ = nullptr;
  QLabel* crop_left_label_ = nullptr;
  QLabel* size_width_label_ = nullptr;
  QLabel* size_height_label_ = nullptr;
  QStackedWidget* format_pages_ = nullptr;
  QWidget* options_page_ = nullptr;
  QString addition_;  // the last accepted name addition
  QString file_text_;
};

// The window for one opening over `sources`, modally; returns when it is closed.
void RunBatchDialog(const BatchSourceList& sources, ovsettings::RegStore& store,
                    std::function<void(const QString& logPath, QWidget* parent)> showLog,
                    QWidget* parent);

}  // namespace ovconvert
