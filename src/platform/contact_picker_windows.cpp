#include "platform/contact_picker.h"

namespace kelvaro {

// The system keeps no address book that programs may pick from.
ContactPicker& ContactPicker::system() {
  return absent();
}

}  // namespace kelvaro
