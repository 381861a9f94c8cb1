#include "desktop/khata/khata_forms.h"

#include "core/interaction/user_prompts.h"
#include "core/services/auth_service.h"
#include "core/services/dovra_service.h"
#include "desktop/app/app_prompts.h"
#include "desktop/app/app_sync.h"
#include "desktop/khata/khata_pages.h"
#include "l10n/app_trans.h"
#include "modules/ledger/ledger_directory.h"
#include "modules/payables/payables.h"

namespace kelvaro {

namespace {

// Until the window has its own duplicate phone dialog: the same choices, asked one question at a time. A sold phone
// may be bought again; a phone in stock can only be viewed.
class AskingDuplicateDialog final : public DuplicatePhoneDialog {
public:
  explicit AskingDuplicateDialog(UserPrompts& prompts) : prompts_(prompts) {}

  QCoro::Task<std::optional<DuplicatePhoneAction>> ask(DuplicatePhoneQuestion question) override {
    const QString phone = question.record ? question.record->brand + u' ' + question.record->model : QString();
    QString message = phone + u'\n' + "IMEI @v1"_tr.trParams({{"v1", question.imei}});
    for (const QString& warning : question.warnings) message += u'\n' + warning;
    if (question.isSold()) {
      const bool again = co_await prompts_.confirm({.title = "duplicateImeiFound"_tr,
                                                    .message = message + u'\n' + "buyAgainQuestion"_tr,
                                                    .confirmLabel = "buyAgain"_tr});
      co_return again ? std::optional(DuplicatePhoneAction::buyAgain) : std::nullopt;
    }
    const bool view = co_await prompts_.confirm({.title = "duplicateImeiFound"_tr,
                                                 .message = message + u'\n' + "alreadyInStockQuestion"_tr,
                                                 .confirmLabel = "viewPhone"_tr});
    co_return view ? std::optional(DuplicatePhoneAction::view) : std::nullopt;
  }

private:
  UserPrompts& prompts_;
};

}  // namespace

KhataForms::KhataForms(DovraService& dovra, AuthService& session, UserPrompts& prompts, SyncTrigger& sync)
    : dovra_(dovra),
      session_(session),
      prompts_(prompts),
      sync_(sync),
      purchases_(dovra, session, prompts, sync),
      ledgers_(dovra, session.shopId()),
      accounts_(dovra) {}

KhataForms::~KhataForms() = default;

KhataForms& KhataForms::get() {
  if (auto* found = Services::maybeFind<KhataForms>()) return *found;
  return Services::put(std::make_unique<KhataForms>(Services::find<DovraService>(), Services::find<AuthService>(),
                                                    appPrompts(), appSync()));
}

std::unique_ptr<Payables> KhataForms::payables() const {
  return std::make_unique<Payables>(dovra_, sync_, session_.shopId().value());
}

ui::PhoneFormSources KhataForms::sources(const Payables& payables) {
  return {.purchases = &purchases_,
          .payables = &payables,
          .parties =
              [this](const QString& typed) {
                std::vector<ui::PartyOption> found;
                if (typed.isEmpty()) return found;
                const auto directory = ledgers_.directory();
                const QString needle = typed.toLower();
                const auto add = [&](const std::vector<LedgerPerson>& people, ui::PartyTag tag) {
                  for (const LedgerPerson& person : people) {
                    if (found.size() >= 8) return;
                    const bool named = person.name().toLower().contains(needle);
                    const bool phoned = person.phone() && person.phone()->contains(typed);
                    if (!named && !phoned) continue;
                    found.push_back({.name = person.name(),
                                     .phone = person.phone(),
                                     .cnic = person.records().cnic,
                                     .address = person.records().address,
                                     .tag = tag});
                  }
                };
                add(directory->suppliers(), ui::PartyTag::supplier);
                add(directory->customers(), ui::PartyTag::customer);
                return found;
              },
          .accounts = ui::PaymentAccountField::sourcesFor(accounts_, session_.shopId().value(), nullptr)};
}

DuplicatePhoneDialog& KhataForms::duplicateDialog() {
  if (duplicateDialog_) return *duplicateDialog_;
  if (!askingDialog_) askingDialog_ = std::make_unique<AskingDuplicateDialog>(prompts_);
  return *askingDialog_;
}

}  // namespace kelvaro
