/*
 * Builds the form that settles what was paid for a phone going back, and reads its answers from
 * the fields when asked. With nothing paid, the constructor stops after the reason and perhaps a
 * note, so the pointers to the tiles and the amount stay null and the methods check for that.
 * Otherwise a click on a tile, by hand or through choose(), stores the kind, shows or hides the
 * amount and then calls the owner's callback.
 */
#include "ui/khata/settlement_form.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <array>

#include "data/models/sale_reversal.h"
#include "ui/kit/alert_card.h"
#include "ui/kit/controls.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/text.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

// Made at the first call, not as the program loads: the Windows build may make the kinds after this file's values.
const std::array<QString, 3>& kinds() {
  // The order is that of the tiles made in the constructor: a tile's index picks its kind here,
  // and a kind's position here picks its tile.
  static const std::array<QString, 3> all{settlement_kind::refund, settlement_kind::credit, settlement_kind::adjust};
  return all;
}

OptionalText typedIn(const QPlainTextEdit* edit) {
  const QString text = edit ? edit->toPlainText().trimmed() : QString();
  return text.isEmpty() ? OptionalText() : OptionalText(text);
}

}  // namespace

std::optional<Rupees> typedAmount(const QString& text) {
  const QString digits = digitsOf(text);
  // Tells a blank field apart before parsing; digits that overflow come out as none as well, so
  // amount() treats both alike.
  if (digits.isEmpty()) return std::nullopt;
  return parseInteger(digits);
}

SettlementForm::SettlementForm(Rupees paid, SettlementTexts texts, SettlementStart start,
                               std::function<void()> onChange, QWidget* parent)
    : QWidget(parent), paid_(paid), blankIsPaid_(start.blankIsPaid), onChange_(std::move(onChange)) {
  using namespace ui;
  const auto area = [](const QString& label, const QString& hint, QPlainTextEdit*& edit) {
    // One line to start, two as the text grows: the whole form must fit a dialog on a small screen.
    QWidget* built = TextArea{.label = label, .hint = hint, .minLines = 1, .maxLines = 2}.build();
    edit = built->findChild<QPlainTextEdit*>();
    return built;
  };
  QWidget* reason = area(texts.reasonLabel, texts.reasonHint, reason_);
  if (paid_ <= 0) {
    if (start.noteAlways) {
      Column{reason, area(texts.noteLabel, texts.noteHint, note_)}.gap(metric::rowGap).attachTo(this);
    } else {
      Column{reason}.gap(metric::rowGap).attachTo(this);
    }
    // A way given in `start` is not stored here, so choice() stays empty; isComplete() holds all
    // the same.
    return;
  }
  // A starting kind that is not in the list counts as no choice, and the tiles then open with -1,
  // none selected.
  const auto first = start.choice ? std::ranges::find(kinds(), *start.choice) : kinds().end();
  if (first != kinds().end()) choice_ = *first;
  // The money must go somewhere: the line cannot be dismissed.
  auto* paidLine = new AlertCardView(
      {.colour = QColor(colour::warning), .icon = Icon::info, .message = texts.paidLine, .closable = false});
  choices_ = new RadioTiles(
      {{texts.refundLabel, texts.refundCaption},
       {texts.creditLabel, texts.creditCaption},
       {texts.adjustLabel, texts.adjustCaption}},
      first == kinds().end() ? -1 : static_cast<int>(first - kinds().begin()),
      [this](int index) {
        // Stored before the two calls below, since both showAmount() and the listener may read the
        // new choice.
        choice_ = kinds().at(static_cast<std::size_t>(index));
        showAmount();
        if (onChange_) onChange_();
      },
      Qt::Vertical);
  amount_ = TextField{
      .label = texts.amountLabel,
      .hint = texts.amountHint,
      .text = QString::number(paid_),
      .onChange = [this](const QString&) {
        if (onChange_) onChange_();
      }}.build();
  const auto optional = [](QWidget* widget) { return widget ? Item(widget) : Item(Space{0}); };
  amountBlock_ =
      Column{amount_, optional(texts.amountHelp.isEmpty()
                                   ? nullptr
                                   : Text{.text = texts.amountHelp, .size = 12, .colour = colour::slate}.build())}
          .gap(4)
          .build();
  QWidget* note = area(texts.noteLabel, texts.noteHint, note_);
  Column{reason,   paidLine,     optional(texts.choiceLabel.isEmpty() ? nullptr : fieldLabel(texts.choiceLabel)),
         choices_, amountBlock_, note}
      .gap(metric::rowGap)
      .attachTo(this);
  showAmount();
}

void SettlementForm::showAmount() {
  if (amountBlock_) amountBlock_->setVisible(choice_ && *choice_ != settlement_kind::adjust);
}

void SettlementForm::choose(const QString& kind) {
  if (!choices_) return;
  const auto found = std::ranges::find(kinds(), kind);
  if (found == kinds().end()) return;
  const auto tiles = choices_->findChildren<QAbstractButton*>();
  const auto index = static_cast<qsizetype>(found - kinds().begin());
  // Clicking runs the tile's own handler, so choice, amount and callback change as for a tap.
  if (index < tiles.size()) tiles.at(index)->click();
}

OptionalText SettlementForm::reason() const {
  return typedIn(reason_);
}

OptionalText SettlementForm::note() const {
  return typedIn(note_);
}

QString SettlementForm::amountText() const {
  return amount_ ? amount_->edit()->text() : QString();
}

Rupees SettlementForm::amount() const {
  if (paid_ < 1) return 0;
  // With 15000 paid, a typed 20000 gives 15000; a blank field gives 0, or 15000 when blankIsPaid_
  // is set. The choice plays no part: under "adjust" the hidden figure is still returned, so a
  // caller must look at choice() too.
  return std::clamp<Rupees>(typedAmount(amountText()).value_or(blankIsPaid_ ? paid_ : 0), 0, paid_);
}

}  // namespace kelvaro
