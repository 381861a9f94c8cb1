#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "core/settings/settings.h"
#include "data/models/product.h"
#include "documents/actions/document_request.h"
#include "documents/stock/label_size.h"

namespace kelvaro {
class UserPrompts;
}

namespace kelvaro::documents {

/// What goes on an accessory's shelf label. A value: a change is made on a copy.
struct LabelOptions {
  bool shopName = false;
  bool name = true;
  bool brand = false;
  bool price = true;
  bool sku = false;
  bool barcode = true;
  bool barcodeNumber = true;
  bool location = false;
  bool warranty = false;
  LabelSize size = LabelSize::standard;
  qint64 copies = 1;  ///< Labels of each product, 1..200.

  /// The stored form: the nine flags as booleans, "size" as the size's name and "copies" as an integer.
  ValueMap toMap() const;
  /// Reads the stored form field by field: a flag that is not a boolean, a size that is none of the three names
  /// or copies that are not an integer take the default; copies are then kept within 1..200.
  static LabelOptions fromMap(const ValueMap& map);
  /// The options stored under "label_options"; the defaults when nothing readable is stored. Never fails.
  static LabelOptions load(const Settings& settings);
  /// Stores the options for next time; a failed write throws, with nothing stored.
  void save(Settings& settings) const;

  friend bool operator==(const LabelOptions&, const LabelOptions&) = default;
};

/// One tick box of the options dialog: its text and the option it sets.
struct LabelOptionCheck {
  QString label;
  bool LabelOptions::* option;
};
/// The dialog's two columns of tick boxes, in order; "Number under the barcode" only while the barcode is on.
std::vector<LabelOptionCheck> labelOptionChecks(const LabelOptions& options, int column);
/// "Copies" for one product, "Copies of each" for several.
QString labelCopiesCaption(qsizetype products);

/// What the label's bars hold: the barcode, else the item code, else the name.
QString labelCodeData(const Product& product);
/// EAN-13 for 13 digits whose last is the check digit of the first 12; Code 128 for every other text.
CodeKind labelCodeKind(const QString& data);

/// One label page for every copy of every product, in list order (A, A, B, B, ...), of the size of `options`;
/// `copies` is kept within 1..200. Returns the PDF bytes, or empty bytes for an empty list.
QByteArray buildProductLabelsPdf(const std::vector<Product>& products, qint64 copies, const LabelOptions& options,
                                 const QString& shopName);

/// "Label — " and the product's name for one product, "Product labels" for several.
QString productLabelsTitle(const std::vector<Product>& products);

/// Asks what goes on the labels of `products` many products, starting from `start`; none when the user cancelled
/// or the page that asked has closed.
using LabelOptionsPrompt =
    std::function<QCoro::Task<std::optional<LabelOptions>>(qsizetype products, LabelOptions start)>;

/// Asks for the options (copies start at 1 every time), stores the choice and offers the labels through the document
/// actions with the signed-in shop's name; ends when they close, or at once when the user cancelled. A choice that
/// cannot be stored is told through `prompts`, which must outlive the wait, and the labels open all the same. An
/// empty list asks nothing and opens nothing.
QCoro::Task<> openProductLabels(Settings settings, UserPrompts* prompts, LabelOptionsPrompt ask, DocumentOpener open,
                                std::vector<Product> products);

}  // namespace kelvaro::documents
