/*
 * Shows the active slot's file name in a label whose look follows a TitleMode's bits. setSource
 * stores the name and description, and refresh turns them into text through titleText and aligns
 * it. bindTo fills the pop-up menu from kEntries, whose actions toggle mode bits or open the font
 * chooser; each change re-applies the font or height, refreshes the text and re-checks the menu.
 * The height is read from the ScreenSetUp section at construction, follows the user's splitter
 * drags after applyHeight and is written back with the mode by saveSettings.
 */
#include "documents/title_line.h"

#include <QContextMenuEvent>
#include <QFontDialog>
#include <QMenu>
#include <QSplitter>
#include <algorithm>

#include "platform/colour_ref.h"
#include "platform/log_font_qt.h"
#include "settings/custom_fonts.h"
#include "settings/reg_store.h"
#include "documents/title_mode.h"

namespace ovdocs {
namespace {

const QString kScreenSetUp = QStringLiteral("ScreenSetUp");

std::optional<QFont> chooseFontInDialog(QWidget* parent, const QFont& initial) {
  bool ok = false;
  const QFont font = QFontDialog::getFont(&ok, initial, parent, QStringLiteral("Select Font"));
  return ok ? std::optional<QFont>(font) : std::nullopt;
}

using enum ovcommands::CommandId;

struct MenuEntry {
  std::optional<ovcommands::CommandId> command;  // none: a new group starts
  quint32 bit;                                   // 0: not a mode bit
};

// The pop-up menu in its order.
constexpr MenuEntry kEntries[] = {
    {act_title_show, kTitleShown},
    {std::nullopt, 0},
    {act_title_font_select, 0},
    {act_title_font_use, kTitleCustomFont},
    {std::nullopt, 0},
    {act_title_show_path, kTitleShowPath},
    {act_title_show_ext, kTitleShowExtension},
    {act_title_upper_case, kTitleUpperCase},
    {act_title_lower_case, kTitleLowerCase},
};

}  // namespace

TitleLine::TitleLine(TitleMode& mode, ovsettings::RegStore& store, QWidget* parent)
    : QLabel(parent),
      mode_(mode),
      store_(store),
      shownHeight_(store.readInteger(ovsettings::RegStore::sectionPath(kScreenSetUp),
                                     QString::fromLatin1(mode.names().heightValue),
                                     mode.names().defaultHeight)),
      chooser_(chooseFontInDialog) {
  setObjectName(QStringLiteral("lbl_title"));
  setTextFormat(Qt::PlainText);
  // The text may be wider than the label; the splitter must still be able to shrink it.
  setMinimumSize(0, 0);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  menu_ = new QMenu(this);
  // Check marks are set again on each showing, so mode changes made elsewhere appear.
  connect(menu_, &QMenu::aboutToShow, this, &TitleLine::updateMenu);
  applyFont();
  align();
}

void TitleLine::bindTo(ovcommands::CommandSet& commands) {
  for (const MenuEntry& entry : kEntries) {
    if (!entry.command) {
      menu_->addSeparator();
      continue;
    }
    QAction* action = commands.claim(*entry.command);
    // An entry with a bit becomes a checkable toggle; the only bound entry without one is
    // act_title_font_select, which opens the chooser.
    if (entry.bit) {
      action->setCheckable(true);
      connect(action, &QAction::triggered, this, [this, bit = entry.bit] { toggle(bit); });
    } else {
      connect(action, &QAction::triggered, this, &TitleLine::selectFont);
    }
    menu_->addAction(action);
  }
  updateMenu();
}

// Searches the menu's actions by object name and returns null when none matches, as before bindTo.
QAction* TitleLine::action(const QString& objectName) const {
  for (QAction* a : menu_->actions())
    if (a->objectName() == objectName) return a;
  return nullptr;
}

void TitleLine::updateMenu() {
  for (const MenuEntry& entry : kEntries)
    if (entry.command && entry.bit)
      action(QLatin1String(ovcommands::command(*entry.command).name))
          ->setChecked(mode_.has(entry.bit));
  // Using a custom font is enabled only while a font is stored under the mode's name.
  if (QAction* fontUse = action(QStringLiteral("act_title_font_use")))
    fontUse->setEnabled(
        ovsettings::readFont(store_, QString::fromLatin1(mode_.names().fontName)).has_value());
}

void TitleLine::setSource(const QString& fileName, const QString& description) {
  fileName_ = fileName;
  description_ = description;
  refresh();
}

void TitleLine::refresh() {
  setText(titleText(fileName_, description_, mode_.bits()));
  align();
  repaint();
}

void TitleLine::align() {
  // titleAlignment decides from the text's width against the label's content width, so the
  // alignment is redone after text or size changes.
  setAlignment(titleAlignment(fontMetrics().horizontalAdvance(text()), contentsRect().width()));
}

void TitleLine::toggle(quint32 bit) {
  mode_.toggle(bit);
  // Showing or hiding the caption changes the height; the custom-font bit swaps the font.
  if (bit == kTitleShown) applyHeight();
  if (bit == kTitleCustomFont) applyFont();
  refresh();
  updateMenu();
}

void TitleLine::selectFont() {
  const std::optional<QFont> chosen = chooser_(window(), font());
  if (!chosen) return;
  const QString name = QString::fromLatin1(mode_.names().fontName);
  // The dialog has no colour; the stored one stays, else the text colour now in use.
  const auto stored = ovsettings::readFont(store_, name);
  const quint32 colour =
      stored ? stored->colour
             : ovplatform::colorRefFromColour(palette().color(QPalette::WindowText));
  ovsettings::writeFont(store_, name, ovplatform::logFontFromFont(*chosen, logicalDpiY()), colour);
  const bool wasShown = mode_.has(kTitleShown);
  // Choosing a font switches on both the caption and the custom font; the height is applied only
  // when the caption was hidden before.
  mode_.set(kTitleShown | kTitleCustomFont, true);
  if (!wasShown) applyHeight();
  applyFont();
  refresh();
  updateMenu();
}

void TitleLine::applyFont() {
  const auto stored =
      mode_.has(kTitleCustomFont)
          ? ovsettings::readFont(store_, QString::fromLatin1(mode_.names().fontName))
          : std::nullopt;
  if (!stored) {
    // Default-constructed font and palette set nothing, so the window's are inherited.
    setFont(QFont());
    setPalette(QPalette());
    return;
  }
  setFont(ovplatform::fontFromLogFont(stored->font));
  QPalette colours;
  colours.setColor(QPalette::WindowText, ovplatform::colourFromColorRef(stored->colour));
  setPalette(colours);
}

int TitleLine::wantedHeight() const {
  return mode_.has(kTitleShown) ? shownHeight_ : 0;
}

void TitleLine::applyHeight() {
  // Every pane except the title and the one after it goes to 0. Example: with sizes {40, 600} in a
  // splitter with no more room, the title at 0 and the caption hidden, the total is 640, so the
  // sizes become {0, 640}.
  const int height = wantedHeight();
  if (auto* splitter = qobject_cast<QSplitter*>(parentWidget())) {
    QList<int> sizes = splitter->sizes();
    const int index = splitter->indexOf(this);
    int total = 0;
    for (int size : sizes) total += size;
    // Before the first layout the panes have no sizes yet; the splitter's room less its handles.
    total = std::max(
        total, splitter->height() - splitter->handleWidth() * static_cast<int>(sizes.size() - 1));
    for (int& size : sizes) size = 0;
    sizes[index] = height;
    // The pane after the title (the main view) takes the rest.
    sizes[(index + 1) % sizes.size()] = std::max(1, total - height);
    // Stretch 0 keeps the title's height when the splitter is resized.
    splitter->setStretchFactor(index, 0);
    splitter->setSizes(sizes);
    // UniqueConnection keeps repeated calls from connecting the drag twice.
    connect(splitter, &QSplitter::splitterMoved, this, &TitleLine::keepDraggedHeight,
            Qt::UniqueConnection);
  }
  Q_EMIT heightChanged(height);
}

void TitleLine::keepDraggedHeight() {
  auto* splitter = qobject_cast<QSplitter*>(parentWidget());
  if (!splitter || !mode_.has(kTitleShown)) return;
  // value() gives 0 when the title is not in the splitter, and a height of 0 is ignored, so
  // dragging the title shut keeps the last shown height.
  const int height = splitter->sizes().value(splitter->indexOf(this));
  if (height > 0) shownHeight_ = height;
}

void TitleLine::saveSettings() {
  store_.writeInteger(ovsettings::RegStore::sectionPath(kScreenSetUp),
                      QString::fromLatin1(mode_.names().heightValue), shownHeight_);
  mode_.save();
}

void TitleLine::contextMenuEvent(QContextMenuEvent* event) {
  // The menu pops up only once bindTo has filled it; the event is accepted either way.
  if (!menu_->isEmpty()) menu_->popup(event->globalPos());
  event->accept();
}

void TitleLine::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  align();
}

}  // namespace ovdocs
