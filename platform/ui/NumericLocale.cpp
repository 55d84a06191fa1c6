/*
 * Only the numeric category is reset; the others stay as they are.
 */
#include "platform/ui/NumericLocale.h"

#include <clocale>

namespace platform {

void UseCNumericLocale() {
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace platform
