/*
 * Shows payment tokens in a drop-down that is built anew at every refresh, with a notice below it
 * while the cash book reports that it is off. The constructor ties the signals in Sources to
 * refresh(), and setValue() runs it when the token differs. A pick goes out through onChanged_ and
 * does not touch value_, so the caller has to pass the token back through setValue(); otherwise
 * the next refresh shows the old value again.
 */
#include "ui/fields/payment_account_field.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPainter>

#include "l10n/app_trans.h"
#include "modules/accounting/cash_book_runner.h"
#include "ui/kit/button.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/layout.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

/// The pale orange notice under the drop-down.
class Notice : public QWidget {
public:
  explicit Notice(std::function<void()> turnOn) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(margins());
    auto* text = new QLabel("The automatic cash book is off, so this will not change your account balances."_tr);
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setFont(textFont(12.5));
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, QColor(0xFF8D3B00));
    text->setPalette(palette);
    layout->addWidget(text, 1);
    layout->addWidget(Button{
        .label = "Turn on"_tr, .onPress = std::move(turnOn), .type = ButtonType::text, .text = QColor(colour::warning)}
                          .build());
  }

protected:
  // Made before it has a parent, the notice learns the page's direction later; the icon's room follows it.
  void changeEvent(QEvent* event) override {
    if (event->type() == QEvent::LayoutDirectionChange) layout()->setContentsMargins(margins());
    QWidget::changeEvent(event);
  }
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour::withOpacity(colour::warning, 0.25), 1));
    painter.setBrush(colour::withOpacity(colour::warning, 0.07));
    // Moved in by half a pixel on each side, so that the one-pixel border falls on whole pixels
    // and is not cut at the widget's edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    const bool mirrored = layoutDirection() == Qt::RightToLeft;
    // The icon's box is 20 wide and stays within the 38 kept free at the start: from 10 to 30, or
    // in a mirrored notice 400 wide from 368 to 388.
    paintIcon(painter, QRectF(mirrored ? width() - 32 : 10, 0, 20, height()), Icon::info, QColor(colour::warning), 18);
  }

private:
  // Room for the icon at the start.
  QMargins margins() const { return startEndMargins(this, 38, 8, 8, 8); }
};

}  // namespace

PaymentAccountField::Sources PaymentAccountField::sourcesFor(const PaymentAccounts& accounts, QString shopId,
                                                             CashBookRunner* cashBook) {
  // Wraps the fixed shop in a function, so that both overloads build their sources in one place.
  return sourcesFor(accounts, [shopId = std::move(shopId)] { return shopId; }, cashBook);
}

PaymentAccountField::Sources PaymentAccountField::sourcesFor(const PaymentAccounts& accounts,
                                                             std::function<QString()> shopOf,
                                                             CashBookRunner* cashBook) {
  // Both functions hold their own copy of accounts, but the shop is asked for at each call of
  // choices, so a change of shop shows at the next refresh.
  Sources sources{
      .choices = [accounts, shopOf = std::move(shopOf)] { return accounts.choices(shopOf()); },
      .labelOf = [accounts](const QString& token) { return paymentMethodLabel(token, accounts.accountNames()); },
  };
  // Without a cash book these functions stay empty, and refresh() then shows no notice. The
  // lambdas and the signal's address refer to cashBook itself, not to a copy.
  if (cashBook) {
    sources.cashBookOn = [cashBook] { return cashBook->isEnabled(); };
    sources.turnOn = [cashBook] { cashBook->enable(0); };
    sources.changes.push_back(&cashBook->revision().changed());
  }
  return sources;
}

PaymentAccountField::PaymentAccountField(Sources sources, QString value, std::function<void(const QString&)> onChanged,
                                         QString label, QWidget* parent)
    : QWidget(parent),
      sources_(std::move(sources)),
      value_(std::move(value)),
      onChanged_(std::move(onChanged)),
      label_(std::move(label)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->setSpacing(8);
  for (const auto* signal : sources_.changes) watching_.push_back(signal->connect([this] { refresh(); }));
  refresh();
}

void PaymentAccountField::setValue(const QString& token) {
  // Pages tell the field their value at every refresh; the same value leaves the drop-down as it is.
  if (token == value_ && dropdown_) return;
  value_ = token;
  refresh();
}

QString PaymentAccountField::shownToken() const {
  return dropdown_ ? dropdown_->value().toString() : QString();
}

bool PaymentAccountField::showsNotice() const {
  return notice_ != nullptr;
}

void PaymentAccountField::refresh() {
  offered_ = sources_.choices ? sources_.choices() : std::vector<PaymentChoice>{};
  const bool known = std::ranges::any_of(offered_, [&](const PaymentChoice& c) { return c.token == value_; });
  // Showing the first account for a token that is not offered would save one account and show another.
  if (!known && !value_.isEmpty()) offered_.push_back({value_, sources_.labelOf ? sources_.labelOf(value_) : value_});
  // An empty value_ shows the first offered token but stays empty itself, and onChanged_ is not
  // told. With nothing offered, the token shown is empty too.
  const QString shown = !value_.isEmpty() || offered_.empty() ? value_ : offered_.front().token;

  auto* layout = static_cast<QVBoxLayout*>(this->layout());
  // A refresh can start inside a click on the old notice's button. Deleting the widget at once
  // would destroy the handler that is still running, so the old widgets are only hidden here and
  // deleted later by the event loop.
  for (QWidget* old : {static_cast<QWidget*>(dropdown_), notice_}) {
    if (!old) continue;
    layout->removeWidget(old);
    old->hide();
    old->deleteLater();
  }
  std::vector<DropdownEntry> entries;
  for (const auto& choice : offered_) entries.push_back({choice.label, choice.token});
  dropdown_ = Dropdown{
      .label = label_, .entries = std::move(entries), .current = shown, .onChange = [this](const QVariant& token) {
        if (onChanged_) onChanged_(token.toString());
      }}.build();
  layout->addWidget(dropdown_);
  notice_ = nullptr;
  if (sources_.cashBookOn && !sources_.cashBookOn()) {
    notice_ = new Notice([this] {
      if (sources_.turnOn) sources_.turnOn();
      // Refreshes even if turnOn raises none of the watched signals, so that the notice goes as
      // soon as the cash book reports that it is on.
      refresh();
    });
    layout->addWidget(notice_);
  }
}

}  // namespace kelvaro::ui
