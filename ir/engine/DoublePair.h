#pragma once

/** Two doubles handled as one vector register (SSE2 on x86-64, NEON on ARM64,
    a plain pair elsewhere): the inner loops of the live filter are written with
    it so that they run two lanes at a time whatever the compiler's vectoriser
    makes of them. Loads and stores need no alignment. */

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>

struct DoublePair
{
    __m128d v;

    static DoublePair load (const double* p) noexcept { return { _mm_loadu_pd (p) }; }
    static DoublePair broadcast (double x) noexcept { return { _mm_set1_pd (x) }; }
    static DoublePair zero() noexcept { return { _mm_setzero_pd() }; }
    void store (double* p) const noexcept { _mm_storeu_pd (p, v); }

    friend DoublePair operator+ (DoublePair a, DoublePair b) noexcept { return { _mm_add_pd (a.v, b.v) }; }
    friend DoublePair operator- (DoublePair a, DoublePair b) noexcept { return { _mm_sub_pd (a.v, b.v) }; }
    friend DoublePair operator* (DoublePair a, DoublePair b) noexcept { return { _mm_mul_pd (a.v, b.v) }; }
};

#elif defined(__aarch64__) || defined(_M_ARM64)
#include <arm_neon.h>

struct DoublePair
{
    float64x2_t v;

    static DoublePair load (const double* p) noexcept { return { vld1q_f64 (p) }; }
    static DoublePair broadcast (double x) noexcept { return { vdupq_n_f64 (x) }; }
    static DoublePair zero() noexcept { return { vdupq_n_f64 (0.0) }; }
    void store (double* p) const noexcept { vst1q_f64 (p, v); }

    friend DoublePair operator+ (DoublePair a, DoublePair b) noexcept { return { vaddq_f64 (a.v, b.v) }; }
    friend DoublePair operator- (DoublePair a, DoublePair b) noexcept { return { vsubq_f64 (a.v, b.v) }; }
    friend DoublePair operator* (DoublePair a, DoublePair b) noexcept { return { vmulq_f64 (a.v, b.v) }; }
};

#else

struct DoublePair
{
    double a, b;

    static DoublePair load (const double* p) noexcept { return { p[0], p[1] }; }
    static DoublePair broadcast (double x) noexcept { return { x, x }; }
    static DoublePair zero() noexcept { return { 0.0, 0.0 }; }
    void store (double* p) const noexcept
    {
        p[0] = a;
        p[1] = b;
    }

    friend DoublePair operator+ (DoublePair x, DoublePair y) noexcept { return { x.a + y.a, x.b + y.b }; }
    friend DoublePair operator- (DoublePair x, DoublePair y) noexcept { return { x.a - y.a, x.b - y.b }; }
    friend DoublePair operator* (DoublePair x, DoublePair y) noexcept { return { x.a * y.a, x.b * y.b }; }
};

#endif
