#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QAbstractItemModel;
class QComboBox;
class QCompleter;
class QLineEdit;
class QStandardItemModel;

namespace kelvaro::ui {

class FieldBox;

/// One choice of a short drop-down: the label shown and the value reported.
struct DropdownEntry {
  QString label;
  QVariant value;
};

/// A labelled drop-down over a model: `Qt::DisplayRole` is shown, `Qt::UserRole` is the value (the text when the
/// model gives none). A long list can be typed into, and offers what contains the typed text.
class DropdownInput : public QWidget {
public:
  DropdownInput(const QString& label, const QString& hint, QAbstractItemModel* model, bool typeable,
                QWidget* parent = nullptr);

  /// The chosen value; invalid while nothing is chosen.
  QVariant value() const;
  /// Chooses the first row whose value is `value`; none matching leaves nothing chosen. Does not call back.
  void setValue(const QVariant& value);
  void onChange(std::function<void(const QVariant&)> handler) { onChange_ = std::move(handler); }
  /// Keeps `model` alive as long as the drop-down, for entries it was built from.
  void own(std::unique_ptr<QAbstractItemModel> model);

  QComboBox* combo() const { return combo_; }

private:
  QVariant valueAt(int row) const;

  QComboBox* combo_;
  std::unique_ptr<QAbstractItemModel> owned_;
  std::function<void(const QVariant&)> onChange_;
  bool settingValue_ = false;
};

/// A drop-down. Give `entries` for a short list, or `model` (the caller's) for a long one. Texts are the program's
/// own, translated by the caller; entries a user made are shown as they are.
struct Dropdown {
  QString label;
  QString hint;
  std::vector<DropdownEntry> entries;
  QAbstractItemModel* model = nullptr;
  QVariant current;
  std::function<void(const QVariant&)> onChange;
  bool typeable = false;

  DropdownInput* build() const;
};

/// Offers, under a line edit, the rows of `model` that contain the typed text, each in two lines: the text
/// (`Qt::DisplayRole`) and a detail below it (`TableRole::secondLine`). `onPick` gets the model's row.
QCompleter* attachTwoLineCompleter(QLineEdit* edit, QAbstractItemModel* model, std::function<void(int row)> onPick);

}  // namespace kelvaro::ui
