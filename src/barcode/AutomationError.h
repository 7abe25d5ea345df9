#pragma once

#include "barcode/BarvekExport.h"

#include <stdexcept>
#include <string>

namespace barvek {

// An error raised through the control's automation interface, with the number the host's
// error handling expects.
class BARVEK_EXPORT AutomationError : public std::runtime_error {
public:
    enum Number {
        InvalidArgument = 5,
        Overflow = 6,
        OutOfMemory = 7,
        SubscriptOutOfRange = 9,
        TypeMismatch = 13,
        DiskFull = 61,
        FileAccess = 75,
        PathNotFound = 76,
        InvalidPropertyValue = 380,
        NotSupported = 438,
        ArgumentNotOptional = 449,
        WrongArguments = 450,
        CannotCreateImage = 480,
    };

    AutomationError(int number, const std::string& description);
    ~AutomationError() override;

    int number() const { return m_number; }

private:
    int m_number;
};

} // namespace barvek
