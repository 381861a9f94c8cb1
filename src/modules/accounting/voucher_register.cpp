#include "modules/accounting/voucher_register.h"

#include <algorithm>
#include <numeric>

#include "modules/accounting/accounting_notifier.h"
#include "platform/letters.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t fieldEnd = u'\x1f';
constexpr char16_t voucherEnd = u'\x1e';

/// Appends `field` lower-cased: ASCII by hand, which is most of what a shop types, the rest through Qt's case
/// mapping, where a letter may lower-case into two units. Adds the letters and digits appended to `letters`.
void appendLowered(QString& text, QStringView field, quint64& letters) {
  const qsizetype from = text.size();
  if (std::ranges::all_of(field, [](QChar unit) { return unit.unicode() < 0x80; })) {
    text += field;
    for (QChar* unit = text.data() + from; unit != text.data() + text.size(); ++unit) {
      if (*unit >= u'A' && *unit <= u'Z') *unit = QChar(unit->unicode() + (u'a' - u'A'));
      letters |= letterBit(unit->unicode());
    }
  } else {
    text += field.toString().toLower();
    letters |= lettersOf(QStringView(text).sliced(from));
  }
}

}  // namespace

VoucherRegister::VoucherRegister(const AccountingNotifier& accounting)
    : accounting_(accounting), following_(accounting.changed().connect([this] { stale_ = true; })) {}

void VoucherRegister::take() const {
  const AccountingState& state = accounting_.state();
  listed_ = state.filteredVouchers();
  received_ = 0;
  paid_ = 0;
  // One lower-cased text for all the vouchers rather than one per voucher: within a voucher a separator keeps a
  // search from matching across two fields, and another ends each voucher.
  text_.clear();
  text_.reserve(static_cast<qsizetype>(listed_.size()) * 80);
  starts_.clear();
  starts_.reserve(listed_.size() + 1);
  letters_.clear();
  letters_.reserve(listed_.size());
  for (const Shared<Voucher>& voucher : listed_) {
    (voucher->type == voucher_type::receive ? received_ : paid_) += voucher->amount;
    starts_.push_back(text_.size());
    quint64 letters = 0;
    appendLowered(text_, voucher->number, letters);
    for (const OptionalText* field :
         {&voucher->accountName, &voucher->partyName, &voucher->partyPhone, &voucher->description}) {
      text_ += fieldEnd;
      if (*field) appendLowered(text_, **field, letters);
    }
    text_ += voucherEnd;
    letters_.push_back(letters);
  }
  starts_.push_back(text_.size());
  stale_ = false;
  takenFrom_ = state.generation();
}

VoucherRegisterView VoucherRegister::compute(const QString& search) const {
  // The books tell most changes; a state built or changed since, from records they do not watch or
  // before their word arrives, shows by its generation.
  if (stale_ || takenFrom_ != accounting_.state().generation()) take();
  VoucherRegisterView view{.listed = &listed_, .received = received_, .paid = paid_};
  const QString needle = search.trimmed().toLower();
  if (needle.isEmpty()) {
    view.shown.resize(listed_.size());
    std::iota(view.shown.begin(), view.shown.end(), std::uint32_t(0));
    return view;
  }
  view.shown.reserve(listed_.size());
  // A search of letters and digits alone is looked for only in the vouchers that hold every one of them; a single
  // one is found by that alone.
  if (const std::optional<quint64> letters = lettersOfWord(needle)) {
    const quint64 wanted = *letters;
    const QStringView text(text_);
    for (size_t voucher = 0; voucher < listed_.size(); ++voucher) {
      if ((letters_[voucher] & wanted) != wanted) continue;
      if (needle.size() == 1 || text.sliced(starts_[voucher], starts_[voucher + 1] - starts_[voucher]).contains(needle))
        view.shown.push_back(static_cast<std::uint32_t>(voucher));
    }
    return view;
  }
  // Each find names the voucher it lies in; the search goes on at the next voucher. The finds come in the text's
  // order, so the vouchers are walked once, however many of them hold the text.
  size_t voucher = 0;
  for (qsizetype at = text_.indexOf(needle); at >= 0; at = text_.indexOf(needle, starts_[voucher])) {
    while (starts_[voucher + 1] <= at) ++voucher;
    view.shown.push_back(static_cast<std::uint32_t>(voucher));
    ++voucher;
  }
  return view;
}

}  // namespace kelvaro
