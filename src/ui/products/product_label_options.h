#pragma once

#include <optional>
#include <vector>

#include <QCoro/QCoroTask>

#include "documents/stock/accessories_list_document.h"
#include "documents/stock/product_labels_document.h"
#include "ui/documents/document_sheet.h"

class QWidget;

namespace kelvaro {
class DovraService;
}

namespace kelvaro::ui {

/// Asks, over `over`, what goes on the labels of `products` accessories, starting from `start`: two columns of
/// things to print, the label size and the copies. Gives the options with the copies as typed, within 1..200 (1 for
/// anything unreadable), or none when cancelled. Stores nothing.
QCoro::Task<std::optional<documents::LabelOptions>> showProductLabelOptions(QWidget* over, qsizetype products,
                                                                            documents::LabelOptions start);

/// The document actions at `place`, as the documents ask for them.
documents::DocumentOpener documentOpenerAt(DocumentPlace place);

/// Asks for the options of the products' labels, remembers them and opens the labels; nothing for an empty list.
QCoro::Task<> openProductLabelsAt(DocumentPlace place, DovraService* dovra, std::vector<Product> products);
/// The printed list of the levels, in their order, under `subtitle`.
QCoro::Task<> openAccessoriesListAt(DocumentPlace place, std::vector<StockLevel> levels, QString subtitle);

}  // namespace kelvaro::ui
