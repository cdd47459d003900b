#pragma once

#include <exception>
#include <string>

// The failures of the serial-port library. It is the only part of the program
// that throws; its one catcher is the serial thread, which ends on any of them.
namespace serial
{

class SerialException : public std::exception
{
public:
    explicit SerialException (const std::string& description);
    const char* what() const noexcept override { return text.c_str(); }

private:
    std::string text;
};

// file and line name the place in the library that raised the failure; the
// error-number form carries the system's message for that number.
class IOException : public std::exception
{
public:
    IOException (const std::string& file, int line, const std::string& description);
    IOException (const std::string& file, int line, int errorNumber);

    const char* what() const noexcept override { return text.c_str(); }
    int getErrorNumber() const { return errorNumber; }
    const std::string& getFile() const { return file; }
    int getLine() const { return line; }

private:
    std::string file;
    int line;
    std::string text;
    int errorNumber = 0;
};

class PortNotOpenedException : public std::exception
{
public:
    explicit PortNotOpenedException (const std::string& description);
    const char* what() const noexcept override { return text.c_str(); }

private:
    std::string text;
};

} // namespace serial

// An IOException that names the place in the library where it is thrown.
#define TAVRIN_SERIAL_IO_EXCEPTION(what) ::serial::IOException (__FILE__, __LINE__, (what))
