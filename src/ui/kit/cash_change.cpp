/*
 * Works out the change for a cash payment while the amount is being entered. The field's text is
 * the only record of the cash received: typing and the chips both change it, its textChanged
 * signal runs refresh(), and refresh() reads it back through received() to rewrite the caption,
 * figure and colour.
 */
#include "ui/kit/cash_change.h"

#include <QBoxLayout>
#include <QLabel>

#include "core/format/pkr_formatter.h"
#include "l10n/app_trans.h"
#include "ui/kit/chip.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/number_input.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

namespace {

constexpr Rupees steps[] = {500, 1000, 5000, 10000};

}  // namespace

CashChangeCalculator::CashChangeCalculator(Rupees amount, QWidget* parent) : QWidget(parent), amount_(amount) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins({});
  layout->setSpacing(10);
  // With nothing to pay, the widget hides itself and builds no field. setAmount() returns early
  // without one, so a later amount doesn't bring the calculator back.
  if (amount_ < 1) {
    hide();
    return;
  }
  // The hint reads in full: the short form would round 2,650 to 2.6K.
  field_ = TextField{.label = "cashReceived"_tr, .hint = PkrFormatter::formatFull(amount_)}.build();
  takeNumbers(field_->edit(), {.digits = 12});
  QObject::connect(field_->edit(), &QLineEdit::textChanged, this, [this] { refresh(); });

  caption_ = new QLabel;
  caption_->setTextFormat(Qt::PlainText);
  caption_->setFont(labelFont());
  value_ = new QLabel;
  value_->setTextFormat(Qt::PlainText);
  value_->setFont(textFont(20, Weight::extraBold));
  auto* result = new QVBoxLayout;
  result->setSpacing(2);
  result->addWidget(caption_, 0, Qt::AlignTrailing);
  result->addWidget(value_, 0, Qt::AlignTrailing);

  auto* top = new QHBoxLayout;
  top->setSpacing(16);
  top->addWidget(field_, 1);
  top->addLayout(result);
  layout->addLayout(top);

  auto* chips = new QWidget;
  auto* flow = new FlowLayout(chips);
  flow->setContentsMargins({});
  flow->setGap(8);
  flow->addWidget(Chip{.label = "exactAmount"_tr, .selected = true, .onTap = [this] { set(amount_); }}.build());
  // A step adds to what is already entered: +500 on 2,650 gives 3,150.
  for (const Rupees step : steps) {
    flow->addWidget(Chip{
        .label = QStringLiteral("+") + PkrFormatter::formatNoPrefix(step), .onTap = [this, step] {
          set(received() + step);
        }}.build());
  }
  clear_ = Chip{.label = "clearAmount"_tr, .onTap = [this] { set(0); }}.build();
  // Its room stays while it is hidden: the chips keep their places under the pointer as an amount is typed.
  QSizePolicy keep = clear_->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  clear_->setSizePolicy(keep);
  flow->addWidget(clear_);
  layout->addWidget(chips);
  // Comes last because refresh() uses both labels and the clear chip without testing for them.
  refresh();
}

Rupees CashChangeCalculator::received() const {
  return field_ ? PkrFormatter::parse(field_->edit()->text()) : 0;
}

// Zero empties the field, so the hint shows again in place of a typed 0. The labels follow through
// textChanged.
void CashChangeCalculator::set(Rupees amount) {
  if (!field_) return;
  field_->edit()->setText(amount == 0 ? QString() : QString::number(amount));
  field_->edit()->end(false);
}

// Cash entered against the old amount is dropped. An amount below 1 is ignored and the old one
// stays.
void CashChangeCalculator::setAmount(Rupees amount) {
  if (!field_ || amount < 1) return;
  amount_ = amount;
  field_->edit()->setPlaceholderText(PkrFormatter::formatFull(amount_));
  field_->edit()->clear();
  refresh();
}

QLineEdit* CashChangeCalculator::input() const {
  return field_ ? field_->edit() : nullptr;
}

QString CashChangeCalculator::caption() const {
  return caption_ ? caption_->text() : QString();
}

QString CashChangeCalculator::value() const {
  return value_ ? value_->text() : QString();
}

// Against 2,650, cash of 3,000 shows 350 as change due, and 2,000 shows 650 as still to pay; the
// figure has no sign, as the caption tells which it is. The exact amount counts as change of 0. An
// empty field isn't treated as short: it shows a dash in the hint colour.
void CashChangeCalculator::refresh() {
  const Rupees got = received();
  const bool has = got > 0;
  const Rupees diff = got - amount_;
  const bool isShort = has && diff < 0;
  tone_ = isShort ? colour::error : has ? colour::success : colour::hint;
  caption_->setText(QString(isShort ? "stillToPay"_tr : "changeDue"_tr).toUpper());
  value_->setText(has ? PkrFormatter::formatFull(diff < 0 ? -diff : diff) : QStringLiteral("—"));
  for (auto* label : {caption_, value_}) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(tone_));
    label->setPalette(palette);
  }
  clear_->setVisible(has);
}

}  // namespace kelvaro::ui
