/*
 * Generates the program's entry point, which has JUCE create and run a TavrinApplication.
 */
#include "app/TavrinApplication.h"

START_JUCE_APPLICATION (TavrinApplication)
