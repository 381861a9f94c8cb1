#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/models/phone_record.h"
#include "data/models/saved_quotation.h"
#include "data/models/saved_quotation_item.h"
#include "data/records.h"
#include "ui/feedback/bottom_sheet.h"
#include "ui/fields/party_name_field.h"
#include "ui/kit/table_rows.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace kelvaro {

class DovraService;
class QuotationService;
class UserPrompts;

namespace ui {
class PartHolder;
class PushButton;
class Stepper;
class TableCardView;
}  // namespace ui

/// What the manual quotation page reads and writes through; every one must outlive the page.
struct ManualQuotationSources {
  QuotationService& quotations;
  UserPrompts& prompts;
  /// The saved customers for the name typed so far.
  std::function<std::vector<ui::PartyOption>(const QString& typed)> candidates;
  /// Every customer of the shop's ledger directory, in its order.
  std::function<std::vector<ui::PartyOption>()> customers;
  /// Where the phones are read.
  DovraService& dovra;
  /// Offers the saved quotation's document through the document actions; done once they close.
  std::function<QCoro::Task<>(SavedQuotation quotation)> openDocument;
  /// Goes back to the quotations page.
  std::function<void()> close;
};

/// A line of a quotation written by hand: a phone picked from the shop or an item typed.
struct ManualLine {
  QString title;
  QString detail;
  QString imei;
  QString refId;
  qint64 qty = 1;
  bool fromStock = false;
  /// The unit price as typed; empty for none.
  QString price;

  /// The price read as whole rupees; 0 when empty or no number.
  Rupees unit() const;
  Rupees total() const { return unit() * qty; }
};

/// The phone picker's rows: brand and model with RAM, storage and IMEI below, and whether it is in stock with its
/// price. The phones are ordered and given their lower-cased search text once, when the picker opens; a search
/// keeps the positions of those that match, not copies of them.
class PhonePickerRows final : public QAbstractTableModel {
public:
  enum class Which { all, stock, sold };

  explicit PhonePickerRows(const Records<PhoneRecord>& phones);

  /// Shows the phones of `which` whose search text holds the trimmed search, in any case.
  void filter(Which which, const QString& search);
  const Shared<PhoneRecord>& rowAt(int row) const { return candidates_.at(shown_.at(size_t(row))).phone; }
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

private:
  struct Candidate {
    Shared<PhoneRecord> phone;
    bool sold = false;
    /// Where its lower-cased search text begins in `searchTexts_`; it ends where the next one's begins.
    qsizetype searchFrom = 0;
  };
  std::vector<Candidate> candidates_;
  /// The candidates' search texts one after another, so that a search reads one stretch of memory.
  QString searchTexts_;
  std::vector<size_t> shown_;
};

/// A sheet that offers the shop's phones with a search and the chips of all, in stock and sold; choosing a row
/// closes it with that phone.
class PhonePicker final : public ui::BottomSheet {
public:
  PhonePicker(const Records<PhoneRecord>& phones, QWidget* parent);

  PhonePickerRows& rows() { return rows_; }
  QLineEdit* search() const { return search_; }
  void setWhich(PhonePickerRows::Which which);
  /// Closes the sheet with the phone of the row shown at `row`.
  void choose(int row);
  /// The phone chosen; null while none is.
  const Shared<PhoneRecord>& chosen() const { return chosen_; }

private:
  void showChips();
  void refresh();

  PhonePickerRows rows_;
  PhonePickerRows::Which which_ = PhonePickerRows::Which::all;
  QLineEdit* search_ = nullptr;
  ui::PartHolder* chips_ = nullptr;
  Shared<PhoneRecord> chosen_;
};

/// The customer picker's rows: name with the phone below, in the directory's order.
class CustomerPickerRows final : public ui::TableRows<ui::PartyOption> {
public:
  explicit CustomerPickerRows(std::vector<ui::PartyOption> customers);

  void filter(const QString& search);
  QVariant data(const QModelIndex& index, int role) const override;

private:
  std::vector<std::pair<ui::PartyOption, QString>> candidates_;
};

/// A sheet that offers the shop's customers with a search; choosing a row closes it with that customer.
class CustomerPicker final : public ui::BottomSheet {
public:
  CustomerPicker(std::vector<ui::PartyOption> customers, QWidget* parent);

  CustomerPickerRows& rows() { return rows_; }
  QLineEdit* search() const { return search_; }
  void choose(int row);
  const std::optional<ui::PartyOption>& chosen() const { return chosen_; }

private:
  CustomerPickerRows rows_;
  QLineEdit* search_ = nullptr;
  std::optional<ui::PartyOption> chosen_;
};

/// The page of "/quotation/manual": a price offer written by hand, of phones picked from the shop and items typed,
/// for a customer, with its days of validity and notes. "Save and view" saves it as a manual quotation, offers its
/// document and goes back. Nothing of it is kept between visits.
class ManualQuotationScreen final : public QWidget {
public:
  explicit ManualQuotationScreen(ManualQuotationSources sources, QWidget* parent = nullptr);

  const std::vector<ManualLine>& lines() const { return lines_; }
  qint64 itemCount() const;
  Rupees total() const;
  int days() const { return days_; }
  void setDays(int days);

  ui::PartyNameField* name() const { return name_; }
  QLineEdit* phone() const { return phone_; }
  QPlainTextEdit* notes() const { return notes_; }
  QLineEdit* item() const { return item_; }
  QLineEdit* details() const { return details_; }
  QLineEdit* price() const { return price_; }
  QLineEdit* qty() const { return qty_; }
  ui::PushButton* saveButton() const { return saveButton_; }
  bool typingOpen() const { return typingOpen_; }
  void setTypingOpen(bool open);

  /// The typing panel's "Add to quotation".
  void addByHand();
  /// Puts the phone on the quotation, at its sell price when sold, else at its retail price.
  void addPhone(const PhoneRecord& phone);
  void removeLine(size_t line);
  void stepLine(size_t line, qint64 by);
  void setLinePrice(size_t line, const QString& price);
  /// Opens the picker as a sheet; a phone chosen goes on the quotation. The sheet is the caller's to look at
  /// until it closes.
  PhonePicker* pickPhone();
  /// The phones the picker offers: the signed-in shop's that are not deleted, in stock or sold.
  Records<PhoneRecord> offeredPhones() const;
  CustomerPicker* pickCustomer();
  QCoro::Task<> save();

private:
  void showLines();
  void showDays();
  void showTotals();
  QWidget* lineCard(size_t line);

  ManualQuotationSources sources_;
  std::vector<ManualLine> lines_;
  int days_ = 7;
  bool typingOpen_ = false;
  bool saving_ = false;
  ui::PartyNameField* name_ = nullptr;
  QLineEdit* phone_ = nullptr;
  QPlainTextEdit* notes_ = nullptr;
  QLineEdit* item_ = nullptr;
  QLineEdit* details_ = nullptr;
  QLineEdit* price_ = nullptr;
  QLineEdit* qty_ = nullptr;
  QWidget* typing_ = nullptr;
  QWidget* typeTile_ = nullptr;
  ui::PartHolder* dayChips_ = nullptr;
  ui::PartHolder* linesHolder_ = nullptr;
  std::vector<QLabel*> lineTotals_;
  std::vector<ui::Stepper*> steppers_;
  QLabel* count_ = nullptr;
  QLabel* sum_ = nullptr;
  ui::PushButton* saveButton_ = nullptr;
};

}  // namespace kelvaro
