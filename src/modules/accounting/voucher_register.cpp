#include "modules/accounting/voucher_register.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <unordered_map>

#include "modules/accounting/accounting_notifier.h"
#include "platform/letters.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

constexpr char16_t fieldEnd = u'\x1f';
constexpr char16_t voucherEnd = u'\x1e';
/// How far on a voucher of the list before is looked for, and how many are not found there before the order is
/// taken to have changed.
constexpr size_t lookedAhead = 8;
constexpr size_t missedBeforeLookup = 64;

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

VoucherRegister::VoucherRegister(const AccountingNotifier& accounting) : accounting_(accounting) {}

void VoucherRegister::take() const {
  const AccountingState& state = accounting_.state();
  auto listed = std::make_shared<const Records<Voucher>>(state.filteredVouchers());
  // One lower-cased text for all the vouchers rather than one per voucher: within a voucher a separator keeps a
  // search from matching across two fields, and another ends each voucher.
  QString text;
  text.reserve(text_.isEmpty() ? static_cast<qsizetype>(listed->size()) * 80 : text_.size() + 4'096);
  std::vector<qsizetype> starts;
  starts.reserve(listed->size() + 1);
  std::vector<quint64> letters;
  letters.reserve(listed->size());
  received_ = 0;
  paid_ = 0;

  // The vouchers of the list before that are the same records now keep their texts: runs of them in the same order
  // are copied whole. One is looked for a few places on, past those gone since; once many were not found there, the
  // order has changed, and each is found by its place.
  const Records<Voucher> none;
  const Records<Voucher>& before = listed_ ? *listed_ : none;
  std::unordered_map<const Voucher*, std::uint32_t> placeBefore;
  size_t missed = 0;
  size_t runFrom = 0;
  size_t runTo = 0;
  const auto placeOf = [&](const Voucher* voucher) -> std::optional<size_t> {
    for (size_t at = runTo; at < std::min(before.size(), runTo + lookedAhead); ++at) {
      if (before[at].get() == voucher) return at;
    }
    if (before.empty() || ++missed <= missedBeforeLookup) return std::nullopt;
    if (placeBefore.empty()) {
      placeBefore.reserve(before.size());
      for (std::uint32_t at = 0; at < before.size(); ++at) placeBefore.emplace(before[at].get(), at);
    }
    const auto found = placeBefore.find(voucher);
    return found == placeBefore.end() ? std::nullopt : std::optional<size_t>(found->second);
  };
  const auto copyRun = [&] {
    if (runFrom == runTo) return;
    const qsizetype shift = text.size() - starts_[runFrom];
    for (size_t at = runFrom; at < runTo; ++at) starts.push_back(starts_[at] + shift);
    text += QStringView(text_).sliced(starts_[runFrom], starts_[runTo] - starts_[runFrom]);
    letters.insert(letters.end(), letters_.begin() + qsizetype(runFrom), letters_.begin() + qsizetype(runTo));
    runFrom = runTo;
  };
  for (const Shared<Voucher>& voucher : *listed) {
    (voucher->type == voucher_type::receive ? received_ : paid_) += voucher->amount;
    const std::optional<size_t> kept = placeOf(voucher.get());
    if (kept && *kept == runTo) {
      ++runTo;
      continue;
    }
    copyRun();
    if (kept) {
      runFrom = *kept;
      runTo = *kept + 1;
      continue;
    }
    runFrom = runTo;
    starts.push_back(text.size());
    quint64 held = 0;
    appendLowered(text, voucher->number, held);
    for (const OptionalText* field :
         {&voucher->accountName, &voucher->partyName, &voucher->partyPhone, &voucher->description}) {
      text += fieldEnd;
      if (*field) appendLowered(text, **field, held);
    }
    text += voucherEnd;
    letters.push_back(held);
  }
  copyRun();
  starts.push_back(text.size());

  listed_ = std::move(listed);
  text_ = std::move(text);
  starts_ = std::move(starts);
  letters_ = std::move(letters);
  takenFrom_ = state.generation();
}

VoucherRegisterView VoucherRegister::compute(const QString& search) const {
  // A state built or changed since shows by its generation; the books' word of a change comes later, and changes
  // nothing that reading their state has not already taken in.
  if (!listed_ || takenFrom_ != accounting_.state().generation()) take();
  VoucherRegisterView view{.listed = listed_, .received = received_, .paid = paid_};
  const Records<Voucher>& listed = *listed_;
  const QString needle = search.trimmed().toLower();
  if (needle.isEmpty()) {
    view.shown.resize(listed.size());
    std::iota(view.shown.begin(), view.shown.end(), std::uint32_t(0));
    return view;
  }
  view.shown.reserve(listed.size());
  // A search of letters and digits alone is looked for only in the vouchers that hold every one of them; a single
  // one is found by that alone.
  if (const std::optional<quint64> letters = lettersOfWord(needle)) {
    const quint64 wanted = *letters;
    const QStringView text(text_);
    for (size_t voucher = 0; voucher < listed.size(); ++voucher) {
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
