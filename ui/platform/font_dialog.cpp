/*
 * Runs Qt's font dialog and a colour box under one pair of OK and Cancel buttons. Execute loads
 * the stored font and colour into the widgets, notes what they then show, and after OK copies back
 * only what differs from that. The colour box holds a fixed table of entries, plus at most one
 * extra that ShowColour renews at each run.
 */
#include "ui/platform/font_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <iterator>

namespace plaindoc {

namespace {

struct BasicColour {
  const char* name;
  QRgb rgb;
};

constexpr BasicColour kBasicColours[] = {
    {"Black", 0x000000},  {"Maroon", 0x800000},  {"Green", 0x008000}, {"Olive", 0x808000},
    {"Navy", 0x000080},   {"Purple", 0x800080},  {"Teal", 0x008080},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0xFF0000},     {"Lime", 0x00FF00},  {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0x00FFFF},  {"White", 0xFFFFFF},
};
constexpr int kBasicCount = int(std::size(kBasicColours));

QIcon Swatch(const QColor& colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(colour);
  return QIcon(pixmap);
}

// Qt's font dialog as a plain child widget: its own accept and reject (Esc, for one)
// would hide it inside our dialog, so they end our dialog instead.
class EmbeddedFontDialog : public QFontDialog {
 public:
  explicit EmbeddedFontDialog(QDialog* owner) : QFontDialog(owner), owner_(owner) {
    // The outer dialog has its own buttons, and a platform's native dialog could not be laid out
    // inside it.
    setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // A QDialog is a window of its own even with a parent; this flag makes it an ordinary child
    // that the layout can hold.
    setWindowFlags(Qt::Widget);
  }
  // accept() and reject() both end in done(), so this one override catches both.
  void done(int result) override { owner_->done(result); }

 private:
  QDialog* owner_;
};

}  // namespace

FontDialog::FontDialog(QWidget* parent)
    : QDialog(parent), fonts_(new EmbeddedFontDialog(this)), colours_(new QComboBox(this)) {
  setWindowTitle(QStringLiteral("Font"));
  colours_->setObjectName(QStringLiteral("Colour"));
  for (const BasicColour& basic : kBasicColours) {
    colours_->addItem(Swatch(QColor(basic.rgb)), QString::fromLatin1(basic.name),
                      QColor(basic.rgb));
  }
  auto* colour_label = new QLabel(QStringLiteral("&Colour:"), this);
  colour_label->setBuddy(colours_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("Buttons"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* colour_row = new QHBoxLayout;
  colour_row->addWidget(colour_label);
  colour_row->addWidget(colours_);
  colour_row->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(fonts_);
  layout->addLayout(colour_row);
  layout->addWidget(buttons);
}

bool FontDialog::Execute() {
  fonts_->setCurrentFont(font_);
  // What the embedded dialog makes of font_ (it may lack the face or use points for
  // pixels); an OK that leaves this unchanged keeps font_ exactly as set.
  const QFont shown = fonts_->currentFont();
  const int shown_colour = ShowColour();
  if (exec() != QDialog::Accepted) return false;
  if (fonts_->currentFont() != shown) font_ = fonts_->currentFont();
  // The same entry leaves colour_ alone, so an alpha value, which the match in ShowColour ignores,
  // survives an OK.
  if (colours_->currentIndex() != shown_colour) colour_ = colours_->currentData().value<QColor>();
  return true;
}

int FontDialog::ShowColour() {
  while (colours_->count() > kBasicCount) colours_->removeItem(kBasicCount);
  int index = -1;
  for (int i = 0; i < kBasicCount; ++i) {
    // rgb() reports full alpha on both sides, so the table's entries match whatever alpha colour_
    // has.
    if (colours_->itemData(i).value<QColor>().rgb() == colour_.rgb()) {
      index = i;
      break;
    }
  }
  if (index < 0) {
    colours_->addItem(Swatch(colour_), colour_.name(), colour_);
    // The loop above removed earlier extras, so the new entry comes right after the table, at
    // index 16.
    index = kBasicCount;
  }
  colours_->setCurrentIndex(index);
  return index;
}

}  // namespace plaindoc
