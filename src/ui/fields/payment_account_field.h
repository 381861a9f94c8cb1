#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

#include "modules/accounting/payment_accounts.h"
#include "platform/signal.h"

namespace kelvaro {
class CashBookRunner;
}

namespace kelvaro::ui {

class DropdownInput;

/// The drop-down of the ways a payment can go, as payment tokens, with a notice and "Turn on" while the automatic
/// cash book is off. It never writes the form's value: the caller hears of a pick through `onChanged`.
///
/// A value that is none of the choices (a wallet such as "easypaisa", a deleted account) is offered as one more
/// entry, under its own name, and shown: what the field shows is what the form will save.
class PaymentAccountField : public QWidget {
public:
  /// Where the field reads from; each is asked again at every refresh.
  struct Sources {
    std::function<std::vector<PaymentChoice>()> choices;
    /// The name of a token that is not among the choices.
    std::function<QString(const QString& token)> labelOf;
    /// None shows no notice.
    std::function<bool()> cashBookOn;
    std::function<void()> turnOn;
    /// Refreshes the field when raised: accounts and the cash book changing.
    std::vector<const Signal<>*> changes;
  };

  /// The sources of a shop: its payment accounts (kept as a copy, so a temporary will do) and, when given, its cash
  /// book, which must outlive the sources.
  static Sources sourcesFor(const PaymentAccounts& accounts, QString shopId, CashBookRunner* cashBook);
  /// The same for the shop that `shopOf` names at each refresh, for sources that are kept across a change of shop.
  static Sources sourcesFor(const PaymentAccounts& accounts, std::function<QString()> shopOf, CashBookRunner* cashBook);

  PaymentAccountField(Sources sources, QString value, std::function<void(const QString& token)> onChanged,
                      QString label = {}, QWidget* parent = nullptr);

  /// The caller's value changed; the field shows it from now on.
  void setValue(const QString& token);
  /// The token shown, and the entries offered.
  QString shownToken() const;
  std::vector<PaymentChoice> offered() const { return offered_; }
  bool showsNotice() const;
  void refresh();

private:
  Sources sources_;
  QString value_;
  std::function<void(const QString&)> onChanged_;
  QString label_;
  std::vector<PaymentChoice> offered_;
  DropdownInput* dropdown_ = nullptr;
  QWidget* notice_ = nullptr;
  std::vector<Connection> watching_;
};

}  // namespace kelvaro::ui
