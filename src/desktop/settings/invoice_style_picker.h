#pragma once

#include <QWidget>

namespace kelvaro {

class UserPrompts;

namespace ui {
class ColourSwatches;
class StyleTiles;
}  // namespace ui

/// The card that chooses the formal invoice's style and accent colour, which belong to this machine: the four style
/// tiles with their miniatures in the accent, the seven colours and "Preview invoice". A choice shows at once and
/// is stored; the preview builds the invoice from what is stored when it is viewed. The style and accent are read
/// once, when the card is made.
class InvoiceStylePicker final : public QWidget {
public:
  InvoiceStylePicker(UserPrompts& prompts, bool showTitle);

  ui::StyleTiles* tiles() const { return tiles_; }
  ui::ColourSwatches* swatches() const { return swatches_; }

  /// Opens the document actions on the session's shop's newest invoice, or a sample of its first phone; says
  /// "Nothing to preview" when it has neither.
  void preview();

private:
  UserPrompts& prompts_;
  ui::StyleTiles* tiles_;
  ui::ColourSwatches* swatches_;
};

}  // namespace kelvaro
