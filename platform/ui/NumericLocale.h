#pragma once

// Creating the Qt application object takes the whole locale from the desktop, so a Russian desktop would
// print and read numbers with a decimal comma. Called right after the application object is created, this
// puts numbers back to the "C" form ("1.5") and leaves the rest of the desktop's locale (character classes,
// dates, messages) in effect.

namespace platform {

void UseCNumericLocale();

} // namespace platform
