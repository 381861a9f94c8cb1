/*
 * Builds a modal form in a dialog frame, waits for it in a coroutine and turns the answer into
 * label options. The tick boxes and the size dropdown write into one shared working value as they
 * change, while the copies field is read once, after the dialog is accepted. Cancelling gives no
 * options, whatever was changed before.
 */
#include "ui/documents/label_options_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <memory>

#include <QCoro/QCoroSignal>

#include "l10n/app_trans.h"
#include "ui/feedback/dialog_frame.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/theme/theme.h"

namespace kelvaro::ui {

using namespace Qt::StringLiterals;
using documents::LabelSize;
using documents::PhoneLabelOptions;

QCoro::Task<std::optional<PhoneLabelOptions>> showPhoneLabelOptions(QWidget* over, qint64 phones,
                                                                    PhoneLabelOptions initial) {
  QPointer dialog = new DialogFrame(
      {.title = "What goes on the label?"_tr, .confirmLabel = "Preview labels"_tr, .cancelLabel = "Cancel"_tr}, over);
  // The working options: each change makes a new value in their place, so the caller's stay as they were.
  const auto working = std::make_shared<PhoneLabelOptions>(initial);

  auto* body = new QWidget;
  auto* grid = new QGridLayout(body);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(24);
  grid->setVerticalSpacing(6);
  struct Choice {
    AppTrans label;
    // A pointer to the member lets one loop both read an option and write it back.
    bool PhoneLabelOptions::* flag;
  };
  const Choice choices[] = {
      {"Shop name"_tr, &PhoneLabelOptions::shopName},   {"Brand and model"_tr, &PhoneLabelOptions::brandModel},
      {"Condition"_tr, &PhoneLabelOptions::condition},  {"RAM and storage"_tr, &PhoneLabelOptions::specs},
      {"Colour"_tr, &PhoneLabelOptions::color},         {"Battery health"_tr, &PhoneLabelOptions::battery},
      {"Grade"_tr, &PhoneLabelOptions::grade},          {"Price"_tr, &PhoneLabelOptions::price},
      {"IMEI barcode"_tr, &PhoneLabelOptions::barcode}, {"IMEI number"_tr, &PhoneLabelOptions::imeiNumber},
  };
  constexpr int perColumn = 5;
  int index = 0;
  for (const Choice& choice : choices) {
    auto* box = new QCheckBox(choice.label);
    box->setFont(textFont(13.5));
    box->setChecked((*working).*choice.flag);
    // Connected after the starting state is set, so filling it in does not count as a change. The
    // flag is copied because `choice` ends with its turn of the loop.
    QObject::connect(box, &QCheckBox::toggled, box, [working, flag = choice.flag](bool on) {
      PhoneLabelOptions changed = *working;
      changed.*flag = on;
      *working = changed;
    });
    // Fills downwards, column by column: "Price" has index 7 and lands in row 2 of column 1.
    grid->addWidget(box, index % perColumn, index / perColumn);
    ++index;
  }

  auto* size = Dropdown{
      .label = "Label size"_tr,
      .entries = {{.label = u"40 × 25 mm"_s, .value = documents::labelSizeName(LabelSize::small)},
                  {.label = u"50 × 30 mm"_s, .value = documents::labelSizeName(LabelSize::standard)},
                  {.label = u"60 × 40 mm"_s, .value = documents::labelSizeName(LabelSize::large)}},
      .current = documents::labelSizeName(initial.size),
      .onChange = [working](const QVariant& value) {
        PhoneLabelOptions changed = *working;
        // An entry carries the name of its size, so the size is found again by comparing names; a
        // value that matches none leaves it unchanged.
        for (const LabelSize each : {LabelSize::small, LabelSize::standard, LabelSize::large}) {
          if (documents::labelSizeName(each) == value.toString()) changed.size = each;
        }
        *working = changed;
      }}.build();
  auto* copies = TextField{.label = phones == 1 ? QString("Copies"_tr) : QString("Copies of each"_tr),
                           .text = QString::number(initial.copies),
                           .maxLength = 6}
                     .build();
  // This is a hint for on-screen keyboards and does not stop other characters, so the text is
  // still parsed at the end.
  copies->edit()->setInputMethodHints(Qt::ImhDigitsOnly);
  auto* fields = new QHBoxLayout;
  fields->setSpacing(16);
  fields->addWidget(size, 1);
  fields->addWidget(copies, 1);
  // Row 5 stays empty as a gap between the ticks in rows 0 to 4 and the fields in row 6.
  grid->setRowMinimumHeight(perColumn, 8);
  grid->addLayout(fields, perColumn + 1, 0, 1, 2);
  dialog->setBody(body);
  dialog->open();

  // Deleted here, not on close: a dialog that deletes itself on close never lets the await see it finish.
  const int result = co_await qCoro(dialog.data(), &QDialog::finished);
  // Runs on each return below. Deletion is put off because the copies field, a child of the
  // dialog, is still to be read.
  const auto done = qScopeGuard([dialog] {
    if (dialog) dialog->deleteLater();
  });
  if (result != QDialog::Accepted || !dialog) co_return std::nullopt;
  PhoneLabelOptions chosen = *working;
  chosen.copies = documents::labelCopiesFromText(copies->edit()->text());
  co_return chosen;
}

}  // namespace kelvaro::ui
