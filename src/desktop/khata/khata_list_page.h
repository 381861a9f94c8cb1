#pragma once

#include <QAbstractTableModel>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "data/records.h"
#include "modules/khata/khata_list.h"
#include "modules/sales/invoice_book.h"
#include "platform/signal.h"
#include "ui/kit/chip.h"
#include "ui/kit/kpi_strip.h"

class QMenu;
class QVBoxLayout;

namespace kelvaro {

class DovraService;
class PhoneActions;
class UserPrompts;

namespace ui {
class PartHolder;
class PushButton;
class TableCardView;
}  // namespace ui

/// The shown phones of the khata list as table rows. Buy prices and profits read "—" unless `seeCost`.
/// The first column ticks the phones of `selection`; a tick or an untick asks `toggle` with the phone's id.
class KhataPhoneRows final : public QAbstractTableModel {
public:
  /// `day` stands in for `bought` and `status` where the table is too narrow for them.
  enum Column { select, phone, bought, day, status, cost, soldFor, profit, actions, columnCount_ };

  KhataPhoneRows(const QSet<QString>& selection, std::function<void(const QString&)> toggle)
      : selection_(selection), toggle_(std::move(toggle)) {}

  /// The shown matches of `state`, read from its list where they stand: a keystroke copies no phone.
  void show(const KhataListState& state, bool seeCost);
  const PhoneRecord& phoneAt(int row) const { return *(*from_)[places_.at(static_cast<size_t>(row))]; }
  /// While the table leaves out the profit column, the profit stands under the price sold for.
  void setFolded(bool folded);
  bool folded() const { return folded_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
  const QSet<QString>& selection_;
  std::function<void(const QString&)> toggle_;
  std::shared_ptr<const Records<PhoneRecord>> from_ = std::make_shared<const Records<PhoneRecord>>();
  std::vector<quint32> places_;
  bool seeCost_ = false;
  bool folded_ = false;
};

/// The page of "/khata": the status chips with their counts and the page's actions, the split of the phones and
/// their value, the search, and the phones in a table of pages of 20. Everything comes from the khata list, which
/// outlives the page; the page writes nothing.
class KhataListPage final : public QWidget {
public:
  /// Every argument must outlive the page. `selection` holds the ids of the ticked phones; it may name phones that
  /// no longer match, which the bulk actions leave alone.
  KhataListPage(KhataListNotifier& list, DovraService& dovra, PhoneActions& actions, UserPrompts& prompts,
                QSet<QString>& selection, QWidget* parent = nullptr);

  /// The figure of a value card as it reads now, by its label; empty when there is none.
  QString figureOf(const QString& label) const;
  const KhataPhoneRows& rows() const { return rows_; }
  KhataPhoneRows& rows() { return rows_; }

protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void refresh();
  /// Scrolls the head, where it scrolls, until the search card is in sight.
  void revealSearch();
  QWidget* chipsRow();
  /// Puts the counts on the status chips there are; false when the chips must be made again.
  bool showChipCounts();
  ui::KpiStrip summary() const;
  QWidget* filterChoices() const;
  QWidget* selectionBar();
  /// The matching phones whose id is ticked, in list order.
  Records<PhoneRecord> selectedPhones() const;
  void deleteSelected();
  /// The price list of the matching phones in stock, after saying what it leaves off.
  void openPriceList();
  void openLabels(std::vector<PhoneRecord> phones);
  /// The ways out of the list that the row's phone offers.
  void fillRowMenu(QMenu& menu, int row);

  KhataListNotifier& list_;
  DovraService& dovra_;
  PhoneActions& actions_;
  UserPrompts& prompts_;
  const InvoiceBook& invoices_;
  QSet<QString>& selection_;
  KhataPhoneRows rows_;
  ui::PartHolder* chips_ = nullptr;
  ui::PartHolder* summary_ = nullptr;
  QWidget* searchCard_ = nullptr;
  bool revealing_ = false;
  /// The status chips, and the status they were made for; the tiles of the key figures, and whether today's qist
  /// stands over them.
  std::vector<QPointer<ui::ChipView>> statusChips_;
  QString chipsFor_;
  QPointer<QWidget> figures_;
  bool qistShown_ = false;
  ui::PartHolder* filters_ = nullptr;
  ui::PartHolder* selectionBar_ = nullptr;
  /// The filter, without its search text, that the choices were last built for.
  std::optional<KhataFilter> filtersShown_;
  ui::TableCardView* table_;
  ui::PushButton* loadMore_;
  ui::PushButton* clear_;
  /// Shows or hides the drop-downs and days under the search; they start hidden so that the rows stand near the
  /// top of a short window, and open by themselves while one of them holds a choice.
  ui::PushButton* moreFilters_;
  bool filtersOpen_ = false;
  Connection changed_;
};

}  // namespace kelvaro
