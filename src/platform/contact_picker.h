#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace kelvaro {

/// A person chosen from the system's address book.
struct PickedContact {
  QString name;
  QString phone;
};

/// The system's address book, where it offers one to pick from. Forms offer a contacts button only when it exists.
class ContactPicker {
public:
  using Done = std::function<void(std::optional<PickedContact>)>;

  virtual ~ContactPicker() = default;

  /// Whether the system has a picker at all.
  virtual bool exists() const = 0;
  /// Lets the user choose someone; `done` is called once, on the UI thread, with nothing when the user chose no
  /// one or there is no picker.
  virtual void pick(Done done) = 0;

  /// This system's picker. Neither Linux nor Windows gives programs one, so there it never exists.
  static ContactPicker& system();
  /// The picker forms use: the system's, unless one is installed in its place.
  static ContactPicker& current();

  /// Makes `picker` the current one until the guard ends; tests install their own.
  class Installed {
  public:
    explicit Installed(ContactPicker& picker);
    ~Installed();
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

  private:
    ContactPicker* previous_;
  };

protected:
  /// The picker of a system that has none.
  static ContactPicker& absent();
};

}  // namespace kelvaro
