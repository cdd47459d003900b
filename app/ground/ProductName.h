#pragma once

// The program's identity, written once: the build reads the version from this
// file (CMakeLists.txt), so keep it on one line as it stands.

/** The program's name as its boxes and the audio server show it. */
constexpr const char* productName = "Tavrin 3";

/** The maker, as the application's name shows it. */
constexpr const char* makerName = "Quarvel Audio Systems";

/** The version the About box and the version check show. */
constexpr const char* productVersion = "3.5.0";
