#pragma once

class QWidget;

namespace kelvaro {

class UserPrompts;

/// The session's shop logo: the image (a storefront while there is none), "Add logo" or "Change logo", and
/// "Remove" while there is one. It reads the stored logo when made and then shows what it saved or removed.
QWidget* shopLogoCard(UserPrompts& prompts);

}  // namespace kelvaro
