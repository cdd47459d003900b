#pragma once

/** Two doubles handled as one vector register: SSE2 on x86-64, NEON on ARM64,
    and a plain pair elsewhere or when TAVRIN_PORTABLE_DOUBLE_PAIR is defined.
    The transform's butterflies and the live filter's inner loops are written
    with it so that they run two lanes at a time whatever the compiler's
    vectoriser makes of them. Every operation rounds each lane exactly as the
    scalar operation does, so every form gives the same bits. Loads and stores
    need no alignment. */

struct PortableDoublePair
{
    double a, b;

    static PortableDoublePair load (const double* p) noexcept { return { p[0], p[1] }; }
    static PortableDoublePair of (double low, double high) noexcept { return { low, high }; }
    static PortableDoublePair broadcast (double x) noexcept { return { x, x }; }
    static PortableDoublePair zero() noexcept { return { 0.0, 0.0 }; }
    void store (double* p) const noexcept
    {
        p[0] = a;
        p[1] = b;
    }

    static PortableDoublePair lowLanes (PortableDoublePair x, PortableDoublePair y) noexcept { return { x.a, y.a }; }
    static PortableDoublePair highLanes (PortableDoublePair x, PortableDoublePair y) noexcept { return { x.b, y.b }; }

    friend PortableDoublePair operator+ (PortableDoublePair x, PortableDoublePair y) noexcept { return { x.a + y.a, x.b + y.b }; }
    friend PortableDoublePair operator- (PortableDoublePair x, PortableDoublePair y) noexcept { return { x.a - y.a, x.b - y.b }; }
    friend PortableDoublePair operator* (PortableDoublePair x, PortableDoublePair y) noexcept { return { x.a * y.a, x.b * y.b }; }
    friend PortableDoublePair operator- (PortableDoublePair x) noexcept { return { -x.a, -x.b }; }
};

#if defined(__SSE2__) || defined(_M_X64)
#define TAVRIN_SIMD_DOUBLE_PAIR 1
#include <emmintrin.h>

struct SimdDoublePair
{
    __m128d v;

    static SimdDoublePair load (const double* p) noexcept { return { _mm_loadu_pd (p) }; }
    static SimdDoublePair of (double low, double high) noexcept { return { _mm_set_pd (high, low) }; }
    static SimdDoublePair broadcast (double x) noexcept { return { _mm_set1_pd (x) }; }
    static SimdDoublePair zero() noexcept { return { _mm_setzero_pd() }; }
    void store (double* p) const noexcept { _mm_storeu_pd (p, v); }

    /** { a's low lane, b's low lane } and { a's high lane, b's high lane }. */
    static SimdDoublePair lowLanes (SimdDoublePair a, SimdDoublePair b) noexcept { return { _mm_unpacklo_pd (a.v, b.v) }; }
    static SimdDoublePair highLanes (SimdDoublePair a, SimdDoublePair b) noexcept { return { _mm_unpackhi_pd (a.v, b.v) }; }

    friend SimdDoublePair operator+ (SimdDoublePair a, SimdDoublePair b) noexcept { return { _mm_add_pd (a.v, b.v) }; }
    friend SimdDoublePair operator- (SimdDoublePair a, SimdDoublePair b) noexcept { return { _mm_sub_pd (a.v, b.v) }; }
    friend SimdDoublePair operator* (SimdDoublePair a, SimdDoublePair b) noexcept { return { _mm_mul_pd (a.v, b.v) }; }
    friend SimdDoublePair operator- (SimdDoublePair a) noexcept { return { _mm_xor_pd (a.v, _mm_set1_pd (-0.0)) }; }
};

#elif defined(__aarch64__) || defined(_M_ARM64)
#define TAVRIN_SIMD_DOUBLE_PAIR 1
#include <arm_neon.h>

struct SimdDoublePair
{
    float64x2_t v;

    static SimdDoublePair load (const double* p) noexcept { return { vld1q_f64 (p) }; }
    static SimdDoublePair of (double low, double high) noexcept { return { vcombine_f64 (vdup_n_f64 (low), vdup_n_f64 (high)) }; }
    static SimdDoublePair broadcast (double x) noexcept { return { vdupq_n_f64 (x) }; }
    static SimdDoublePair zero() noexcept { return { vdupq_n_f64 (0.0) }; }
    void store (double* p) const noexcept { vst1q_f64 (p, v); }

    static SimdDoublePair lowLanes (SimdDoublePair a, SimdDoublePair b) noexcept { return { vzip1q_f64 (a.v, b.v) }; }
    static SimdDoublePair highLanes (SimdDoublePair a, SimdDoublePair b) noexcept { return { vzip2q_f64 (a.v, b.v) }; }

    friend SimdDoublePair operator+ (SimdDoublePair a, SimdDoublePair b) noexcept { return { vaddq_f64 (a.v, b.v) }; }
    friend SimdDoublePair operator- (SimdDoublePair a, SimdDoublePair b) noexcept { return { vsubq_f64 (a.v, b.v) }; }
    friend SimdDoublePair operator* (SimdDoublePair a, SimdDoublePair b) noexcept { return { vmulq_f64 (a.v, b.v) }; }
    friend SimdDoublePair operator- (SimdDoublePair a) noexcept { return { vnegq_f64 (a.v) }; }
};

#endif

#if defined(TAVRIN_SIMD_DOUBLE_PAIR) && ! defined(TAVRIN_PORTABLE_DOUBLE_PAIR)
using DoublePair = SimdDoublePair;
#else
using DoublePair = PortableDoublePair;
#endif
