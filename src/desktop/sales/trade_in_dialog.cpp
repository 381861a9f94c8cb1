/*
 * Builds the trade-in form, runs it with exec() and returns what was entered. The confirm handler
 * alone fills the result, and only once its checks pass; a failed check shows an error and does
 * not accept the dialog. Leaving any other way returns an empty optional.
 */
#include "desktop/sales/trade_in_dialog.h"

#include <QLineEdit>

#include "l10n/app_trans.h"
#include "modules/khata/till_numbers.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/number_input.h"

namespace kelvaro {

using namespace Qt::StringLiterals;
using namespace ui;

std::optional<PosTradeIn> askTradeIn(QWidget* over, const std::function<OptionalText(const QString&)>& problem) {
  DialogFrame dialog(
      {.title = "Trade-in an old phone"_tr, .confirmLabel = "Add trade-in"_tr, .cancelLabel = "Cancel"_tr}, over);
  dialog.setObjectName(u"tradeIn"_s);
  auto* brand = TextField{.label = "Brand"_tr}.build();
  auto* model = TextField{.label = "Model"_tr}.build();
  auto* imei = TextField{.label = "IMEI (optional)"_tr}.build();
  auto* condition = Dropdown{.label = "Condition"_tr,
                             .entries = {{"conditionGood"_tr, phone_condition::good},
                                         {"conditionAverage"_tr, phone_condition::average},
                                         {"conditionPoor"_tr, phone_condition::poor}},
                             .current = phone_condition::good}
                        .build();
  auto* value = TextField{.label = "Value allowed"_tr}.build();
  takeNumbers(value->edit(), {.digits = 12});
  dialog.setBody(Column{Row{brand, model}.gap(10), imei, condition, value}.gap(12).build());

  std::optional<PosTradeIn> result;
  // Capturing by reference works because the handler runs inside exec() below, while the captured
  // locals are still alive.
  dialog.onConfirm([&] {
    const Rupees allowed = digitsValue(value->edit()->text().trimmed());
    // The IMEI is judged before the other fields, so its message wins when brand or model is
    // missing too; one press shows one message.
    if (const OptionalText found = problem(imei->edit()->text())) return dialog.setError(*found);
    const QString brandText = brand->edit()->text().trimmed();
    const QString modelText = model->edit()->text().trimmed();
    if (brandText.isEmpty() || modelText.isEmpty())
      return dialog.setError("Enter the brand and model of the old phone"_tr);
    // An allowance of 0 is refused, while 1 passes.
    if (allowed <= 0) return dialog.setError("Enter the value you are allowing for it"_tr);
    // An empty choice is stored as good, the same condition the list starts on.
    const QString chosen = condition->value().toString();
    result = PosTradeIn{.brand = brandText,
                        .model = modelText,
                        .imei = imei->edit()->text().trimmed(),
                        .condition = chosen.isEmpty() ? phone_condition::good : chosen,
                        .value = allowed};
    dialog.accept();
  });
  dialog.exec();
  return result;
}

}  // namespace kelvaro
