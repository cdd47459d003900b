#pragma once

#include <windows.h>

#include <string>
#include <vector>

// For tests built for Windows that run under Wine: the programs and the paths
// of the machine that runs Wine, through the functions Wine adds to the
// system's own libraries. On Windows itself there is no such machine.
namespace wineHost
{
// Wine's start of a program of the machine, by its name or path.
using Spawn = long (*) (char* const arguments[], int wait);

inline Spawn spawnFunction()
{
    return reinterpret_cast<Spawn> (reinterpret_cast<void*> (::GetProcAddress (::GetModuleHandleW (L"ntdll.dll"), "__wine_unix_spawnvp")));
}

// Whether the test runs under Wine, which can start programs of the machine.
inline bool isThere()
{
    return spawnFunction() != nullptr;
}

// Starts the program, arguments[0], with the others. Waited for, true when it
// ended with 0; else true when it started.
inline bool run (std::vector<std::string> arguments, bool wait)
{
    const auto spawn = spawnFunction();
    if (spawn == nullptr || arguments.empty())
        return false;
    std::vector<char*> pointers;
    for (auto& argument : arguments)
        pointers.push_back (argument.data());
    pointers.push_back (nullptr);
    return spawn (pointers.data(), wait ? 1 : 0) == 0;
}

// The machine's path of a Windows path, or empty.
inline std::string unixPathOf (const std::wstring& path)
{
    using UnixName = char* (*) (const wchar_t*);
    const auto convert = reinterpret_cast<UnixName> (reinterpret_cast<void*> (::GetProcAddress (::GetModuleHandleW (L"kernel32.dll"), "wine_get_unix_file_name")));
    auto* name = convert != nullptr ? convert (path.c_str()) : nullptr;
    if (name == nullptr)
        return {};
    std::string result (name);
    ::HeapFree (::GetProcessHeap(), 0, name);
    return result;
}
} // namespace wineHost
