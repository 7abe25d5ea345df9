#include "barcode/AutomationError.h"

namespace barvek {

AutomationError::AutomationError(int number, const std::string& description)
    : std::runtime_error(description)
    , m_number(number)
{
}

// Out of line so that the type information has one home, in the library.
AutomationError::~AutomationError() = default;

} // namespace barvek
