// The forms a pixel loop comes in. Every loop has a portable form in plain
// C++ that builds and runs on any processor; on x86-64 it also has an SSE2
// form (the baseline there) and an AVX2 form. pixel_loops.h picks one form
// for the process; all forms give the same pixels.
#pragma once

// The vector forms are built on x86-64 unless the build asks for the portable
// loops alone (CMake option ATELIER_PIXEL_LOOPS=portable), in which case no
// x86 intrinsic is even included.
#if defined(__x86_64__) && !defined(ATELIER_PORTABLE_PIXEL_LOOPS)
#define ATELIER_X86_LOOPS 1
#include <emmintrin.h>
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
