#pragma once

#include <optional>

#include <QCoro/QCoroTask>

#include "documents/stock/phone_labels_document.h"

class QWidget;

namespace kelvaro::ui {

/// Asks, over `over`, what goes on the labels of `phones` phones, starting from `initial`: ten things to print, the
/// label size and the copies ("Copies" for one phone, "Copies of each" for more). Gives the options chosen with the
/// copies as typed, read as a whole number within 1..200 (1 for anything else), or none when cancelled. Stores
/// nothing.
QCoro::Task<std::optional<documents::PhoneLabelOptions>> showPhoneLabelOptions(QWidget* over, qint64 phones,
                                                                               documents::PhoneLabelOptions initial);

}  // namespace kelvaro::ui
