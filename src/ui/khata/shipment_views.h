#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <map>
#include <vector>

#include "platform/signal.h"

class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace kelvaro {

class PhoneFormModel;
class PhonePurchases;

namespace ui {
class FieldBox;
class FlowLayout;
class PushButton;
}  // namespace ui

/// What every phone of a shipment has in common: brand and model, and the category, condition, colour, RAM, storage
/// and included items that the shop shows. A row of the table takes these where it has none of its own.
class ShipmentCommonCard final : public QWidget {
public:
  /// Both must outlive the card.
  ShipmentCommonCard(PhoneFormModel& form, PhonePurchases& purchases, QWidget* parent = nullptr);
};

/// The IMEIs of a shipment as chips over one line that takes scans, typed IMEIs and pasted lists: fifteen digits
/// become a phone at once, a comma, a semicolon, a blank or Enter ends an IMEI, and what cannot be taken stays in the
/// line with the reason under it. A scanner that types and presses Enter fills a shipment without the mouse.
class ImeiChipCard final : public QWidget {
public:
  /// Both must outlive the card.
  ImeiChipCard(PhoneFormModel& form, const PhonePurchases& purchases, QWidget* parent = nullptr);

  QLineEdit* field() const { return field_; }
  /// The reason shown under the line; empty while there is none.
  QString message() const { return message_; }

private:
  void process(bool flushTail);
  void showUnits();

  PhoneFormModel& form_;
  const PhonePurchases& purchases_;
  QLineEdit* field_;
  QWidget* box_;
  QWidget* chips_;
  ui::FlowLayout* chipFlow_;
  QLabel* footer_;
  struct ShownChip {
    int id;
    QString imei;
    QWidget* widget;
  };
  std::vector<ShownChip> shown_;
  QString message_;
  bool rewriting_ = false;
  Connection changed_;
};

struct ShipmentCommon;
struct ShipmentUnit;

/// One phone of a shipment as a line of cells: made when it first comes into sight, and kept while other rows come
/// and go. Its drop-downs are made anew only when they would offer or show something else, so a pick keeps the focus.
class ShipmentUnitRow final : public QWidget {
public:
  /// All must outlive the row.
  ShipmentUnitRow(PhoneFormModel& form, const PhonePurchases& purchases, const std::vector<int>& columns, int unitId);

  bool isBuilt() const { return built_; }
  void build(const ShipmentUnit& unit);
  /// Shows the row's number, its unit's values and the common values where the unit has none; nothing until built.
  void refresh(int position, const ShipmentUnit& unit, ShipmentCommon& common);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  struct DropCell {
    int column;
    int width;
    QWidget* cell;
    bool built = false;
    QStringList options;
  };

  PhoneFormModel& form_;
  const PhonePurchases& purchases_;
  const std::vector<int>& columns_;
  int unitId_;
  bool built_ = false;
  QLabel* index_ = nullptr;
  ui::FieldBox* imei_ = nullptr;
  QLineEdit* price_ = nullptr;
  QLineEdit* retail_ = nullptr;
  std::vector<DropCell> drops_;
};

/// The phones of a shipment as rows that change anything for one phone (its IMEI, brand, model, condition, RAM,
/// storage, colour and prices), with the shipment's figures and its save and cancel. A row stands for its unit while
/// others come and go; a value a row leaves empty is the shipment's common one.
class ShipmentTable final : public QWidget {
public:
  /// Both must outlive the table. `save` and `cancel` are the page's.
  ShipmentTable(PhoneFormModel& form, const PhonePurchases& purchases, std::function<void()> save,
                std::function<void()> cancel, QWidget* parent = nullptr);

  /// The figure as it reads now, by its label; empty when it is not shown.
  QString figureOf(const QString& label) const;
  qsizetype rowCount() const { return qsizetype(rows_.size()); }
  ui::PushButton* saveButton() const { return save_; }

private:
  void follow();
  void buildInSight();

  PhoneFormModel& form_;
  const PhonePurchases& purchases_;
  std::vector<int> columns_;
  QLabel* title_;
  QWidget* clear_;
  QWidget* empty_;
  QWidget* body_;
  QScrollArea* scroll_;
  QVBoxLayout* rowsLayout_;
  std::map<int, ShipmentUnitRow*> rows_;
  int rowHeight_ = 0;
  QVBoxLayout* figures_;
  ui::PushButton* save_;
  ui::PushButton* cancel_;
  std::vector<Connection> watching_;
};

/// Paying what a shipment owes its supplier a bit at a time: the option, the amount each time, the days between and
/// the first payment, with how the owed amount splits. Shown while the shipment is bought on credit.
class InstalmentCard final : public QWidget {
public:
  explicit InstalmentCard(PhoneFormModel& form, QWidget* parent = nullptr);

  QString preview() const;

private:
  void follow();

  PhoneFormModel& form_;
  QWidget* inputs_;
  QLabel* preview_;
  std::vector<Connection> watching_;
};

}  // namespace kelvaro
