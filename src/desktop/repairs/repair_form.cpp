/*
 * Builds and runs the panel in which a repair ticket is entered or edited. The constructor fills
 * the fields from the ticket, if there is one, and save gathers them into one set of details for
 * the notifier, then reports through onDone. Brand and model each pair a drop-down with a text
 * field that counts while the "other" value is chosen. Choosing a brand rebuilds the model
 * drop-down, so model_ changes during the panel's life. The two dates live in members that the
 * date fields write to, and save reads them there.
 */
#include "desktop/repairs/repair_form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpressionValidator>

#include "core/format/pkr_formatter.h"
#include "core/interaction/user_prompts.h"
#include "l10n/app_trans.h"
#include "platform/clock.h"
#include "platform/stable_sort.h"
#include "ui/kit/button.h"
#include "ui/kit/date_field.h"
#include "ui/kit/dropdown.h"
#include "ui/kit/field.h"
#include "ui/kit/layout.h"
#include "ui/kit/scan_buttons.h"
#include "ui/kit/text.h"
#include "ui/theme/theme.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

namespace {

/// The dates a repair may be received or promised on.
const ui::DateBounds repairDays{.first = QDate(2015, 1, 1), .last = QDate(2100, 1, 1)};

// Returns the list's own spelling, not the text passed in: "alpha" against a listed "Alpha" gives
// "Alpha". An empty result means no match.
QString matching(const QStringList& choices, const QString& text) {
  for (const QString& choice : choices) {
    if (choice.compare(text, Qt::CaseInsensitive) == 0) return choice;
  }
  return {};
}

// Joins a picked day to the hour and minute of another moment; seconds are not carried over. 5
// March with a time of 14:37:20 gives 5 March, 14:37.
DateTime onDay(QDate day, DateTime time) {
  return DateTime::local(day.year(), day.month(), day.day(), time.hour(), time.minute());
}

// Makes a field holding nothing but blanks count as no value, so an optional detail is not written
// as an empty string.
OptionalText trimmedOrNone(const QString& text) {
  const QString trimmed = text.trimmed();
  return trimmed.isEmpty() ? OptionalText() : OptionalText(trimmed);
}

}  // namespace

// The cut is made at the first point that follows a digit. "1,500.75" is cut at index 5 and leaves
// "1,500", so the 75 is not read as further digits. In "Rs.500" the point follows a letter, so the
// text is kept whole and its digits are not lost.
std::optional<Rupees> typedRepairCost(const QString& text) {
  QStringView whole = text;
  for (qsizetype i = 1; i < whole.size(); ++i) {
    if (whole[i] == u'.' && whole[i - 1].isDigit()) {
      whole = whole.first(i);
      break;
    }
  }
  // Tested before parsing so that an empty field comes out as no cost and not as some amount.
  if (digitsOf(whole).isEmpty()) return std::nullopt;
  return PkrFormatter::parse(whole);
}

RepairForm::RepairForm(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), received_(Clock::now()) {
  using namespace ui;
  const RepairTicket* ticket = options_.ticket.get();
  const bool editing = ticket != nullptr;
  // An edit starts from the ticket's own dates. Left at the current time, received_ would move the
  // ticket's received date on every save.
  if (ticket) {
    received_ = ticket->receivedDate;
    promisedDate_ = ticket->promisedDate;
  }

  auto* closeButton = Button{.label = {},
                             .icon = Icon::close,
                             .onPress = [this] { options_.onClose(); },
                             .type = ButtonType::text,
                             .text = QColor(colour::slate)}
                          .build();
  closeButton->setFixedSize(32, 32);
  closeButton->setToolTip("Close"_tr);
  closeButton->setAccessibleName("Close"_tr);

  auto* phone = TextField{.label = "Customer Phone"_tr,
                          .hint = "Enter phone number"_tr,
                          .text = ticket ? orEmpty(ticket->customerPhone) : QString()}
                    .build();
  // The phone field is made before the name field because the name field is handed it below; the
  // layout still puts the name first.
  phone_ = phone->edit();
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  name_ = new PartyNameField({.label = "Customer Name"_tr,
                              .hint = "Enter customer name"_tr,
                              .candidates = options_.customers,
                              .phone = phone_});
  if (ticket) name_->edit()->setText(ticket->customerName);

  // The brand: the shop's list, or a typed one.
  const QStringList brands = options_.repairs.brandSuggestions();
  // For listed brands the value equals the label, so the chosen value can be saved as it is. The
  // last entry carries the marker that stands for a typed name.
  std::vector<DropdownEntry> brandEntries;
  for (const QString& brand : brands) brandEntries.push_back({brand, brand});
  brandEntries.push_back({"Other (type it)"_tr, repairOtherChoice});
  QString brandChoice;
  QString typedBrand;
  // A ticket's brand ends up in one of three states: none selected when it is blank, the listed
  // spelling when it matches apart from case, or "other" with the brand in the text field. Saving
  // a ticket that says "alpha" where the list has "Alpha" therefore writes "Alpha".
  if (ticket && !orEmpty(ticket->deviceBrand).trimmed().isEmpty()) {
    brandChoice = matching(brands, *ticket->deviceBrand);
    if (brandChoice.isEmpty()) {
      brandChoice = repairOtherChoice;
      typedBrand = *ticket->deviceBrand;
    }
  }
  brand_ = Dropdown{
      .label = "Brand"_tr,
      .hint = "Choose a brand"_tr,
      .entries = std::move(brandEntries),
      .current = brandChoice.isEmpty() ? QVariant() : QVariant(brandChoice),
      .onChange = [this](const QVariant& value) {
        chooseBrand(value);
      }}.build();
  auto* otherBrand = TextField{.label = "Brand name"_tr, .hint = "Enter brand"_tr, .text = typedBrand}.build();
  otherBrand_ = otherBrand->edit();
  otherBrandField_ = otherBrand;
  otherBrandField_->setVisible(brandChoice == repairOtherChoice);

  auto* otherModel = TextField{.label = "Model name"_tr, .hint = "Enter model"_tr}.build();
  otherModel_ = otherModel->edit();
  otherModelField_ = otherModel;
  modelHolder_ = new PartHolder;
  QString modelChoice;
  if (ticket && !orEmpty(ticket->deviceModel).trimmed().isEmpty()) modelChoice = *ticket->deviceModel;
  // showModels reads brand_ and uses otherBrand_, otherModel_, its field and modelHolder_, so all
  // of them must be made before this call. The IMEI field comes later, which is why showModels
  // tests that pointer.
  showModels(modelChoice);

  auto* imei = TextField{.label = "IMEI"_tr,
                         .hint = "Enter IMEI"_tr,
                         .text = ticket ? orEmpty(ticket->deviceImei) : QString(),
                         .maxLength = 17}
                   .build();
  imei_ = imei->edit();
  // Accepts digits alone, from none to 17, so the field may be left empty. The limit repeats the
  // maximum length above; change the two together.
  imei_->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9]{0,17}"_s), imei_));
  imei_->setInputMethodHints(Qt::ImhDigitsOnly);
  imei->box()->addTrailingWidget(scanImeiButton(imei_, false));

  QWidget* issue = TextArea{.label = "Issue Description"_tr,
                            .hint = "Enter issue description"_tr,
                            .text = ticket ? ticket->issueDescription : QString(),
                            .minLines = 2,
                            .maxLines = 3}
                       .build();
  // The builder returns a wrapping widget, so the editor inside is looked up for save to read its
  // text.
  issue_ = issue->findChild<QPlainTextEdit*>();
  QWidget* note = TextArea{.label = "Technician Notes"_tr,
                           .hint = "Enter technician notes"_tr,
                           .text = ticket ? orEmpty(ticket->technicianNote) : QString(),
                           .minLines = 1,
                           .maxLines = 2}
                      .build();
  note_ = note->findChild<QPlainTextEdit*>();
  // The estimate is written without grouping, in a form that typedRepairCost reads back on save.
  auto* cost = TextField{.label = "Estimated Cost"_tr,
                         .hint = "Enter cost in PKR"_tr,
                         .text = ticket && ticket->estimatedCost ? QString::number(*ticket->estimatedCost) : QString()}
                   .build();
  cost_ = cost->edit();
  cost_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

  // Picking another day keeps the hour and minute received_ already had, so correcting the day
  // does not lose the time of receipt.
  auto* received = DateField{.label = u"Received Date"_s,
                             .date = received_.date(),
                             .onChange = [this](QDate day) { received_ = onDay(day, received_); },
                             .bounds = repairDays}
                       .build();
  // A promised date may be unset and so have no time of its own; a picked day takes the time at
  // the moment of picking. It stays unset until a day is picked.
  promised_ = DateField{.label = u"Promised Date"_s,
                        .date = promisedDate_ ? std::optional(promisedDate_->date()) : std::nullopt,
                        .onChange = [this](QDate day) { promisedDate_ = onDay(day, Clock::now()); },
                        .bounds = repairDays}
                  .build();
  promised_->edit()->setPlaceholderText(u"Not set"_s);

  auto* cancel =
      Button{.label = "Cancel"_tr, .onPress = [this] { options_.onClose(); }, .type = ButtonType::outlined}.build();
  saveButton_ =
      Button{.label = editing ? "Save changes"_tr : "Create ticket"_tr, .onPress = [this] { save(); }}.build();

  Column{
      Row{Column{Text{.text = editing ? u"Edit Repair Ticket"_s : u"New Repair Ticket"_s,
                      .size = 16,
                      .weight = Weight::bold},
                 Text{.text = editing ? u"Update repair ticket details"_s
                                      : u"Record customer device details, issue, and timeline"_s,
                      .size = 12.5,
                      .colour = colour::slate}}
              .gap(2),
          Stretch{}, closeButton}
          .align(Qt::AlignTop),
      name_,
      phone,
      brand_,
      otherBrand,
      modelHolder_,
      otherModel,
      imei,
      issue,
      note,
      cost,
      Row{received, promised_}.gap(10),
      Row{cancel, saveButton_}.gap(10),
  }
      .gap(12)
      .attachTo(this);
  // Stretch the two buttons alike.
  if (auto* row = cancel->parentWidget(); row && row->layout()) {
    // The buttons have their row as parent once the column is attached, so this cannot move above
    // the layout code. A row laid out by something other than a box layout is left alone.
    if (auto* box = qobject_cast<QBoxLayout*>(row->layout())) {
      box->setStretchFactor(cancel, 1);
      box->setStretchFactor(saveButton_, 1);
    }
  }
  // A model that is not in the brand's list is typed.
  if (!modelChoice.isEmpty() && model_->value().toString() == repairOtherChoice) otherModel_->setText(modelChoice);
}

// Drops the model along with the brand, since a model typed or chosen for the former brand need
// not fit the new one. The typed brand name is kept, so going back to "other" brings it up again;
// until then chosen ignores it.
void RepairForm::chooseBrand(const QVariant& value) {
  otherBrandField_->setVisible(value.toString() == repairOtherChoice);
  otherModel_->clear();
  showModels({});
}

// Makes the model drop-down anew for the brand now selected and puts it in the holder. A pointer
// from model() taken before a brand change no longer refers to the drop-down shown, so fetch it
// again.
void RepairForm::showModels(const QString& current) {
  using namespace ui;
  const QString brand = brand_->value().toString();
  const bool chosenBrand = brand_->value().isValid() && !brand.isEmpty();
  // With no brand, or a typed one, there is no listed name to look up, and the suggestions are
  // asked for with an empty brand.
  const bool listed = chosenBrand && brand != repairOtherChoice;
  models_.clear();
  for (const PhoneModelEntry& entry : options_.repairs.modelSuggestionsFor(listed ? brand : QString())) {
    // Suggestions may repeat a model name; keeping the first gives the drop-down one entry per
    // name.
    if (!models_.contains(entry.model)) models_.push_back(entry.model);
  }
  // Strings compare by character code here, so capitals come before small letters: "Zeta" sorts
  // ahead of "alpha".
  stableSort(models_, [](const QString& a, const QString& b) { return a < b; });

  std::vector<DropdownEntry> entries;
  for (const QString& model : models_) entries.push_back({model, model});
  entries.push_back({"Other (type it)"_tr, repairOtherChoice});
  QString choice;
  // A model the list lacks selects "other", and the constructor then copies its name into the text
  // field. After a brand change the argument is empty, so nothing is selected.
  if (!current.isEmpty()) {
    choice = matching(models_, current);
    if (choice.isEmpty()) choice = repairOtherChoice;
  }
  model_ = Dropdown{
      .label = "Model"_tr,
      .hint = chosenBrand && models_.isEmpty() ? "No models added for this brand"_tr : "Choose a model"_tr,
      .entries = std::move(entries),
      .current = choice.isEmpty() ? QVariant() : QVariant(choice),
      .onChange = [this](const QVariant& value) {
        otherModelField_->setVisible(value.toString() == repairOtherChoice);
      }}.build();
  modelHolder_->setPart(model_);
  // Sets the starting state; later choices are handled by the callback above.
  otherModelField_->setVisible(choice == repairOtherChoice);
  // A drop-down made anew would otherwise come last in the tab order.
  QWidget::setTabOrder(brand_->combo(), otherBrand_);
  QWidget::setTabOrder(otherBrand_, model_->combo());
  QWidget::setTabOrder(model_->combo(), otherModel_);
  // Null during the constructor's call, which comes before the IMEI field is made.
  if (imei_) QWidget::setTabOrder(otherModel_, imei_);
}

// Turns a drop-down and its text field into the value to save, so the "other" marker itself is not
// stored. "Other" with " X1 " typed gives "X1"; "other" with a blank field, or no choice at all,
// gives none.
OptionalText RepairForm::chosen(const ui::DropdownInput* dropdown, const QLineEdit* typed) const {
  const QString value = dropdown->value().toString();
  return trimmedOrNone(value == repairOtherChoice ? typed->text() : value);
}

void RepairForm::save() {
  // Ignores a second call while a write is under way, which would otherwise create the ticket
  // twice.
  if (saving_) return;
  const QString name = name_->edit()->text().trimmed();
  const QString issue = issue_->toPlainText().trimmed();
  // Checked before saving_ is set, so a refusal leaves the button ready for another try. The
  // trimmed texts are tested, so blanks alone do not pass.
  if (name.isEmpty() || issue.isEmpty()) {
    options_.prompts.error("error"_tr, "Customer name and issue description are required."_tr);
    return;
  }
  saving_ = true;
  saveButton_->setLoading(true);
  const RepairDetails details{.customerName = name,
                              .customerPhone = trimmedOrNone(phone_->text()),
                              .deviceBrand = chosen(brand_, otherBrand_),
                              .deviceModel = chosen(model_, otherModel_),
                              .deviceImei = trimmedOrNone(imei_->text()),
                              .issueDescription = issue,
                              .technicianNote = trimmedOrNone(note_->toPlainText()),
                              .estimatedCost = typedRepairCost(cost_->text()),
                              .receivedDate = received_,
                              .promisedDate = promisedDate_};
  // The panel may be taken down while the notifier runs, for instance by something that reacts to
  // the change. After the call no member is touched until this pointer has been checked.
  QPointer<RepairForm> self(this);
  // Filled by the create branch alone, so an edit hands null to onDone and the owner can tell the
  // two apart.
  Shared<RepairTicket> created;
  try {
    if (options_.ticket) {
      options_.repairs.updateTicket(options_.ticket->clientId, details);
    } else {
      created = options_.repairs.createTicket(details);
    }
  } catch (const std::exception& failure) {
    // The ticket was not written: the panel stays with what was typed.
    if (!self) return;
    // Clears the flag as well as the button's loading state; with the flag left set, every later
    // save would return at once.
    saving_ = false;
    saveButton_->setLoading(false);
    options_.prompts.error("error"_tr, QString::fromUtf8(failure.what()));
    return;
  }
  if (!self) return;
  saving_ = false;
  saveButton_->setLoading(false);
  // Must stay the last statement: the owner may remove this panel inside the callback, so no
  // member may be used after it.
  options_.onDone(std::move(created));
}

}  // namespace kelvaro
