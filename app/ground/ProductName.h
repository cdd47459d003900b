#pragma once

// The program's identity, written once: the build reads these three from this
// file (CMakeLists.txt) for the Windows program's file properties and its
// installer, so keep each on one line as it stands.

/** The program's name as its boxes and the audio server show it. */
constexpr const char* productName = "Tavrin 3";

/** The maker, as the application's name and the file properties show it. */
constexpr const char* makerName = "Quarvel Audio Systems";

/** The version the About box, the version check and the file properties show. */
constexpr const char* productVersion = "3.5.0";
