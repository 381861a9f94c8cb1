#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include <QCoro/QCoroTask>

#include "data/models/saved_quotation.h"
#include "data/records.h"
#include "platform/signal.h"

namespace kelvaro {

class PosInbox;
class QuotationRows;
class QuotationService;
class UserPrompts;

namespace ui {
class PartHolder;
class RegisterView;
}  // namespace ui

/// What the quotations page reads and writes through; every one must outlive the page.
struct QuotationsPageSources {
  QuotationService& quotations;
  PosInbox& inbox;
  UserPrompts& prompts;
  /// Opens a route of the program.
  std::function<void(const QString& route)> open;
  /// Offers the quotation's document through the document actions.
  std::function<QCoro::Task<>(SavedQuotation quotation)> openDocument;
};

/// The page of "/quotation": the quotations saved at the till and by hand in the branch shown, with their figures,
/// a search, the chips of all, open and expired, and each row's document, till and delete actions. The search is
/// the service's, so it outlives the page; the chip is the page's own.
class QuotationScreen final : public QWidget {
public:
  enum class Show { all, open, expired };

  explicit QuotationScreen(QuotationsPageSources sources, QWidget* parent = nullptr);
  ~QuotationScreen() override;

  ui::RegisterView* view() const { return view_; }
  const QuotationRows& rows() const { return *rows_; }
  void setShow(Show show);

  /// The row actions, for the model's row.
  void openDocument(int row);
  void openInTill(int row);
  QCoro::Task<> remove(int row);

protected:
  void showEvent(QShowEvent* event) override;

private:
  void reload();
  void refresh();
  void showChips();

  QuotationsPageSources sources_;
  QuotationRows* rows_;
  ui::RegisterView* view_ = nullptr;
  ui::PartHolder* chips_ = nullptr;
  Show show_ = Show::all;
  Records<SavedQuotation> countedFor_;
  std::vector<Connection> watching_;
};

}  // namespace kelvaro
