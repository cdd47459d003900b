/*
 * Builds each exception's whole message in its constructor and stores it, so what() only hands out
 * a pointer, valid as long as the exception object lives.
 */
#include "device/serial/SerialException.h"

#include <system_error>

namespace serial
{

SerialException::SerialException (const std::string& description)
    : text ("SerialException " + description + " failed.")
{
}

IOException::IOException (const std::string& fileName, int lineNumber, const std::string& description)
    : file (fileName),
      line (lineNumber),
      text ("IO Exception: " + description + ", file " + fileName + ", line " + std::to_string (lineNumber) + ".")
{
}

// number must be an errno-style value, because generic_category looks its text up in that
// numbering. The form with a description leaves errorNumber at 0.
IOException::IOException (const std::string& fileName, int lineNumber, int number)
    : file (fileName),
      line (lineNumber),
      text ("IO Exception (" + std::to_string (number) + "): " + std::error_code (number, std::generic_category()).message()
            + ", file " + fileName + ", line " + std::to_string (lineNumber) + "."),
      errorNumber (number)
{
}

PortNotOpenedException::PortNotOpenedException (const std::string& description)
    : text ("PortNotOpenedException " + description + " failed.")
{
}

} // namespace serial
