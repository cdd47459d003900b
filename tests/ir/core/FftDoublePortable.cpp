// The transform compiled a second time, with the plain pair in place of the
// vector registers and under its own name, so that the tests can hold the two
// forms to the same bits.
#define TAVRIN_PORTABLE_DOUBLE_PAIR 1
#define fft_double fft_double_portable
#include "ir/core/FftDouble.cpp"
