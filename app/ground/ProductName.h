#pragma once

/** The program's name as its boxes and the audio server show it. */
constexpr const char* productName = "Tavrin 3";
