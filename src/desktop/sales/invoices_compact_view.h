#pragma once

#include <QWidget>
#include <functional>

#include "modules/sales/invoice_register.h"
#include "ui/sales/invoice_card.h"

class QScrollArea;

namespace kelvaro {

class InvoiceRows;

namespace ui {
class CardGrid;
class GradientHeaderView;
class PartHolder;
}  // namespace ui

/// The invoices page where it stands outside the desktop shell: a gradient head with the figures and the search, the
/// status chips, and a card per invoice, with a sheet of the other filters. It reads and writes the page's filter
/// and shows the page's rows; every action is the page's.
class InvoicesCompactView final : public QWidget {
public:
  struct Actions {
    std::function<void(int row, bool receipt)> open;
    std::function<void(int row)> sendOnWhatsApp;
    std::function<void(int row)> returnItems;
    std::function<void(int row)> cancel;
    std::function<void(int row)> collect;
    std::function<void(int row)> showPlan;
    /// Whether the invoice of the row may still be cancelled.
    std::function<bool(int row)> canCancel;
    /// The filter changed: the page works its rows out again and calls `showFigures`.
    std::function<void()> refilter;
    /// Leaves the page; none shows no close button.
    std::function<void()> close;
  };

  /// `filter` and `rows` are the page's and must outlive the view.
  InvoicesCompactView(InvoiceFilter& filter, const InvoiceRows& rows, Actions actions, QWidget* parent = nullptr);

  /// Shows the figures, the chips and the cards of what the page worked out.
  void showFigures(const InvoiceRegisterView& shown);
  /// What the card of each shown invoice reads.
  ui::InvoiceCard cardAt(int row) const;
  ui::CardGrid* cards() const { return cards_; }
  /// The number of filters in force that the filter button counts.
  int activeFilters() const;
  /// Opens the sheet of the status, the days and the order.
  void openFilters();

private:
  bool pressCard(int row, QPointF onFace, QPoint global);
  void moreMenu(int row, QPoint global);
  void chooseStatus(bool owedOnly, bool paidOnly);

  InvoiceFilter& filter_;
  const InvoiceRows& rows_;
  Actions actions_;
  ui::GradientHeaderView* head_ = nullptr;
  ui::PartHolder* chips_ = nullptr;
  ui::CardGrid* cards_ = nullptr;
  ui::PartHolder* empty_ = nullptr;
  qsizetype liveCount_ = 0;
  qsizetype owedCount_ = 0;
};

}  // namespace kelvaro
