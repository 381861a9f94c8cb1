#include "platform/contact_picker.h"

namespace kelvaro {

namespace {

class NoContactPicker final : public ContactPicker {
public:
  bool exists() const override { return false; }
  void pick(Done done) override { done(std::nullopt); }
};

ContactPicker* installed = nullptr;

}  // namespace

ContactPicker& ContactPicker::absent() {
  static NoContactPicker picker;
  return picker;
}

ContactPicker& ContactPicker::current() {
  return installed ? *installed : system();
}

// Remembers the picker it displaces, so nested guards must end innermost first.
ContactPicker::Installed::Installed(ContactPicker& picker) : previous_(installed) {
  installed = &picker;
}

ContactPicker::Installed::~Installed() {
  installed = previous_;
}

}  // namespace kelvaro
