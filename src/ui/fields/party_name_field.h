#pragma once

#include <QColor>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "ui/theme/icon.h"

class QAbstractButton;
class QCompleter;
class QLineEdit;
class QStandardItemModel;

namespace kelvaro::ui {

class TextInput;

enum class PartyTag { customer, supplier, loan };

/// "Customer", "Supplier", "Loan", translated.
QString partyTagLabel(PartyTag tag);
QRgb partyTagColour(PartyTag tag);

/// One candidate of a party name field, made fresh for every query.
struct PartyOption {
  QString name;
  std::optional<QString> phone;
  std::optional<QString> cnic;
  std::optional<QString> address;
  PartyTag tag = PartyTag::customer;
};

/// A name input that offers saved parties as the name is typed, each with its phone and kind below it. Choosing one
/// puts its name into the input and its phone, CNIC and address into the form's inputs that are given; a name that
/// matches no one stays as typed (a new party). It writes no records.
class PartyNameField : public QWidget {
public:
  struct Options {
    QString label;
    QString hint;
    Icon icon = Icon::person;
    /// The candidates for what is typed so far; the source filters and orders them.
    std::function<std::vector<PartyOption>(const QString& typed)> candidates;
    /// The form's inputs, which stay the form's; any may be null.
    QLineEdit* phone = nullptr;
    QLineEdit* cnic = nullptr;
    QLineEdit* address = nullptr;
    std::function<void(const PartyOption&)> onPicked;
    std::function<void(const QString&)> onChanged;
    /// Offer candidates also while the name is empty.
    bool showAllWhenEmpty = false;
    /// A button at the end of the input fills the name and phone from the system's address book, where the
    /// system has one to pick from.
    bool offerContacts = false;
  };

  /// The supplier field of purchase and stock forms: suppliers only, offered also while the name is empty.
  static Options supplier(QString label, std::function<std::vector<PartyOption>(const QString&)> suppliers,
                          QLineEdit* phone = nullptr);

  explicit PartyNameField(Options options, QWidget* parent = nullptr);
  ~PartyNameField() override;

  QLineEdit* edit() const;
  TextInput* input() const { return field_; }
  /// The candidates offered for the text now in the input.
  const std::vector<PartyOption>& offered() const { return offered_; }
  /// Chooses the offered candidate at `index`, as a click on it does.
  void pick(int index);
  /// Asks the source again and opens the list when there is something to offer.
  void offer();
  /// The contacts button, or null when there is none.
  QAbstractButton* contactsButton() const { return contacts_; }

private:
  void fromContacts();

  Options options_;
  TextInput* field_;
  std::unique_ptr<QStandardItemModel> model_;
  QCompleter* completer_;
  std::vector<PartyOption> offered_;
  QAbstractButton* contacts_ = nullptr;
};

}  // namespace kelvaro::ui
