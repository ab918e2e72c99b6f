// The forms a pixel loop comes in. Every loop has a portable form in plain
// C++ that builds and runs on any processor; on x86-64 it also has an SSE2
// form (the baseline there) and an AVX2 form. pixel_loops.h picks one form
// for the process; all forms give the same pixels.
#pragma once

// The vector forms are built unless the build asks for the portable loops
// alone (CMake option ATELIER_PIXEL_LOOPS=portable), in which case no vector
// intrinsic is even included: SSE2 and AVX2 on x86-64; on 64-bit ARM the
// SSE2 form through SIMDe (libsimde-dev), which maps each SSE2 intrinsic to
// NEON with the same integer results, where that library is installed; in
// WebAssembly the SSE2 form through Emscripten's own SSE2 header, which maps
// each intrinsic to wasm SIMD (runtime/CMakeLists.txt compiles for it),
// likewise with the same integer results.
#if !defined(ATELIER_PORTABLE_PIXEL_LOOPS)
#if defined(__x86_64__)
#define ATELIER_SSE2_LOOPS 1
#define ATELIER_AVX2_LOOPS 1
#include <emmintrin.h>
#elif defined(__aarch64__) && __has_include(<simde/x86/sse2.h>)
#define ATELIER_SSE2_LOOPS 1
#define SIMDE_ENABLE_NATIVE_ALIASES
#include <simde/x86/sse2.h>
#elif defined(__EMSCRIPTEN__) && defined(__wasm_simd128__) && defined(__SSE2__)
#define ATELIER_SSE2_LOOPS 1
#include <emmintrin.h>
#endif
#endif

namespace rt::display {

// Narrowest first: each form runs wherever the one after it runs.
enum class LoopForm { portable, sse2, avx2 };

constexpr const char* loop_form_name(LoopForm form)
{
    switch (form) {
    case LoopForm::portable: return "portable";
    case LoopForm::sse2: return "sse2";
    case LoopForm::avx2: return "avx2";
    }
    return "?";
}

} // namespace rt::display
